#pragma once
// The registers each side (main, preview) of the "Logo && Frame" page drives:
// the logo positions and transparency, and the picture sliders. One table read
// by the files that build the page's sides and by the page's own wiring.

#include "device/registers/register_table.h"

#include <array>

namespace varnel::logos {

/// The per-side registers.
struct SideRegs {
    const char *tag;
    std::array<Reg, 2> hpos, vpos, trans;  ///< [slot]
    std::array<Reg, 4> picture;            ///< H. pos, H. size, V. pos, V. size
};
inline constexpr std::array<SideRegs, 2> kSideRegs{{
    {"M", {Reg::LHPOS1M, Reg::LHPOS2M}, {Reg::LVPOS1M, Reg::LVPOS2M}, {Reg::LTRANS1M, Reg::LTRANS2M},
     {Reg::HPOSM, Reg::HSIZM, Reg::VPOSM, Reg::VSIZM}},
    {"P", {Reg::LHPOS1P, Reg::LHPOS2P}, {Reg::LVPOS1P, Reg::LVPOS2P}, {Reg::LTRANS1P, Reg::LTRANS2P},
     {Reg::HPOSP, Reg::HSIZP, Reg::VPOSP, Reg::VSIZP}},
}};

}  // namespace varnel::logos
