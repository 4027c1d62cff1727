/*
 * Supplies the block names in Windows-1251, converted once at the first call and returned by
 * reference after that.
 */
#include "TestTypes.h"

#include "Cp1251.h"

const OneBased<std::string, BlockCount>& BlockNames()
{
    static const auto names = [] {
        OneBased<std::string, BlockCount> result;
        result[1] = Cp1251::fromUtf8("Страх");
        result[2] = Cp1251::fromUtf8("Вина");
        result[3] = Cp1251::fromUtf8("Стыд");
        result[4] = Cp1251::fromUtf8("Обида");
        return result;
    }();
    return names;
}
