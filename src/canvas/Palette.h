#pragma once

#include "Colors.h"

// The program's colours by role. The controls' published colours keep their defaults in the
// controls themselves.
constexpr TColor FormColor = 10526880; // the window behind the pages, the window's page tags
constexpr TColor PageColor = 11579568; // the page panels and their frame, the tags on a page
constexpr TColor ButtonColor = 14079702; // buttons and the plates around them
constexpr TColor PlateColor = 9219058; // the plate under a page's caption
constexpr TColor PlateEndColor = 12569834; // the small ends of that plate
constexpr TColor FrameColor = 15132390; // the dotted frames around the texts of the test page
constexpr TColor EditColor = 15724527; // the help text and the name box
constexpr TColor NoticeColor = 14211288; // the band under the licence notice
constexpr TColor TitleTextColor = 10444800; // the program's name on "О программе"
constexpr TColor ThumbColor = 11534336; // the scroll bar's thumb at rest
constexpr TColor DisabledTrackColor = 13684944; // the track of a scroll bar with nothing to scroll
constexpr TColor ArrowFaceColor = rgbColor(215, 215, 215); // a scroll bar arrow's face at rest
constexpr TColor ArrowHotFaceColor = rgbColor(244, 244, 244); // an arrow's face under the mouse
constexpr TColor ArrowStemColor = rgbColor(199, 199, 199); // the upper row of an arrow's stem at rest
constexpr TColor ArrowStemShadowColor = rgbColor(182, 182, 182); // the lowest row of an arrow's stem
