#include "FormData.h"

std::optional<FormFields> parseFormData(std::string_view body)
{
    FormFields fields;
    while (!body.empty()) {
        const std::size_t end = body.find('&');
        const std::string_view pair = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        if (pair.empty())
            continue;
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        std::optional<std::string> name = percentDecoded(pair.substr(0, equals), PlusSign::Space);
        std::optional<std::string> value = percentDecoded(pair.substr(equals + 1), PlusSign::Space);
        if (!name || !value || !fields.emplace(std::move(*name), std::move(*value)).second)
            return std::nullopt;
    }
    return fields;
}
