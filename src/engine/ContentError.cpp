/*
 * Builds the conversion error for a bad key item, joining UTF-8 wording turned into Windows-1251
 * with the item's escaped text.
 */
#include "ContentError.h"

#include "Cp1251.h"
#include "EscapeControls.h"

#include <string>

EConvertError questionNumberError(int key, std::string_view item)
{
    return EConvertError(Cp1251Message{Cp1251::fromUtf8("Ключ " + std::to_string(key) + ": '") + escapeControls(item) +
                                       Cp1251::fromUtf8("' не является номером вопроса от 1 до 99")});
}
