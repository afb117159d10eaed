// Command line and picture set: the pattern, the directory scan, offsets and texts.
#include <ctype.h>
#include <fnmatch.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "particles.h"

// Turns the command line into the globals the slideshow runs on. parseargs leads: makepattern
// writes filename and nameseconds, scan collects the matching directory entries into namelist,
// then offsets and texts are read. filter sees the pattern only through the global filename, so
// that must be complete before scan runs. Bad arguments, a failed scan or an empty result end the
// process here.
char filename[1024];
int nameseconds;
struct dirent **namelist;
int namecount;
int xoffset, yoffset;
char balloontext[6];
char bannertext[65005];

int filter(const struct dirent *entry)
{
    return fnmatch(filename, entry->d_name, 0) == 0;
}

int scan(void)
{
    // scandir allocates the array and its entries; namelist keeps them because the names are
    // needed later for decoding.
    int count = scandir(".", &namelist, filter, alphasort);
    if (count < 0)
        perror("scandir");
    return count;
}

int parseint(const char *text)
{
    // atoi's reading (leading space, a sign, digits up to the first non-digit),
    // with values beyond int held at INT_MAX or INT_MIN instead of overflowing.
    while (isspace((unsigned char)*text))
        text++;
    int negative = *text == '-';
    if (*text == '-' || *text == '+')
        text++;
    long long value = 0;
    for (; isdigit((unsigned char)*text); text++) {
        value = value * 10 + (*text - '0');
        // The cap is the magnitude of INT_MIN, so -2147483648 negates exactly, while a positive
        // value is cut to INT_MAX on return. Capping at each digit also keeps the next
        // multiplication within long long.
        if (value > (long long)INT_MAX + 1)
            value = (long long)INT_MAX + 1;
    }
    if (negative)
        return (int)(-value);
    return value > INT_MAX ? INT_MAX : (int)value;
}

static void usage(void)
{
    printf("Usage: %s \"FILENAME(S)\" XOFFSET YOFFSET \"BALLOONTEXT\" \"BANNERTEXT\" \n", PROGRAM_NAME);
    printf("                                +/-720  +/-576   Max 5         Max 65000    \n");
    printf("FILENAME(S) may be a single file or FILENAMES*n - it is not necessary to specify the .jpg extension\n");
    printf("FILENAMES*n displays all files that start with FILENAMES in alpha order changing every n seconds\n");
    printf("FILENAME(S) should be enclosed in double quotes\n");
    printf("\n");
}

// Turns the first argument into the scan pattern and the change interval.
static void makepattern(const char *argument)
{
    // 1019 characters, ".jpg" and the terminator fill the 1024 bytes exactly; in the starred case
    // "*.jpg" replaces at least the star.
    strncpy(filename, argument, 1019);
    filename[1019] = '\0';
    char *star = strchr(filename, '*');
    if (star != NULL) {
        nameseconds = parseint(star + 1);
        // A star without a number, as in "pic*", changes pictures every second.
        if (nameseconds == 0)
            nameseconds = 1;
        *star = '\0';
        // Drops an extension typed before the star: "cat.jpg*5" becomes "cat*.jpg" with 5 seconds.
        char *extension = strstr(filename, ".jpg");
        if (extension != NULL)
            *extension = '\0';
        strcat(filename, "*.jpg");
    }
    if (strstr(filename, ".jpg") == NULL)
        strcat(filename, ".jpg");
}

void parseargs(int argc, char **argv)
{
    int errors = 0;
    int scanfailed = 0;
    if (argc != 6) {
        errors++;
    } else {
        makepattern(argv[1]);
        namecount = scan();
        if (namecount < 0)
            scanfailed = 1;  // reported by scan; the program stops once the arguments are checked
        if (namecount > MAX_PICTURES)
            namecount = MAX_PICTURES;
        // A failed scan is negative and passes this test, so the remaining arguments are still
        // checked.
        if (namecount == 0) {
            printf("Cannot find %s\n\n", filename);
            exit(1);
        }
        xoffset = parseint(argv[2]);
        if (xoffset < -720 || xoffset > 720)
            errors++;
        yoffset = parseint(argv[3]);
        if (yoffset < -576 || yoffset > 576)
            errors++;
        strncpy(balloontext, argv[4], 5);
        balloontext[5] = '\0';
        strncpy(bannertext, argv[5], 65000);
        bannertext[65000] = '\0';
        // An empty text must stay empty, since startBanner switches the banner off by its first
        // character.
        if (bannertext[0] != '\0')
            strcat(bannertext, "    ");
    }
    printf("\n");
    // Argument errors win over a failed scan: usage and status 2 come first.
    if (errors > 0) {
        usage();
        exit(2);
    }
    if (scanfailed)
        exit(1);
    printf("\n%s: Vorbek\n", PROGRAM_NAME);
    if (namecount > 1) {
        printf("Using image files in this order: \n");
        for (int i = 0; i < namecount; i++)
            printf("%s\n", namelist[i]->d_name);
        printf("\n");
    }
}
