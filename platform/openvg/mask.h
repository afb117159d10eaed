// The surface's alpha mask as the renderer sees it (OpenVG 1.1 §7.2): every
// configuration offers an 8-bit mask, so every surface has one, made all
// ones on first use. See mask.cpp for the masking calls.
#pragma once

#include <cstdint>

#include "openvg/context.h"

namespace platform::vg {

// The mask of `surface`, width * height bytes, made (all ones) if it is
// missing or no longer matches the surface's size; nullptr when memory is short.
std::uint8_t* surface_mask(Surface& surface);

// True when draws into `surface` go through its mask: VG_MASKING is on.
inline bool masking_active(const Context& ctx) { return ctx.masking; }

}  // namespace platform::vg
