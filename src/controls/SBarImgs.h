#pragma once

#include "TImageList.h"

// The scroll bar's eight arrow pictures, 15 by 11 pixels: up normal, hot, pressed, disabled,
// then the same four pointing down.
TImageList createSBarImgs();
