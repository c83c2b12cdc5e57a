#include "engine/storage/JsonDocument.h"

#include <exception>
#include <system_error>

#include "engine/storage/Log.h"
#include "engine/storage/MoveAside.h"
#include "engine/storage/TextFile.h"

namespace Engine {

bool ParseJsonObject(std::string_view text, nlohmann::ordered_json& document, std::string& error) {
    try {
        if (!IsValidUtf8(text)) {
            error = "it is not valid UTF-8 text";
            return false;
        }
        if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
            error = "it contains a NUL byte at offset " + std::to_string(nul);
            return false;
        }
        document = nlohmann::ordered_json::parse(text.begin(), text.end());
        if (!document.is_object()) {
            error = std::string("expected a JSON object at the top level, found ") + document.type_name();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool LoadJsonObjectFile(const std::filesystem::path& path, nlohmann::ordered_json& document, bool& existed) {
    try {
        std::error_code ec;
        const auto type = std::filesystem::symlink_status(path, ec).type();
        existed = type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
        if (!existed) return false;

        std::string why;
        if (const std::optional<TextContent> content = ReadText(path, &why))
            if (ParseJsonObject(content->text, document, why)) return true;
        Log::Warning("cannot use " + path.string() + " (" + why + "); going on with defaults");
        MoveAside(path);
    } catch (const std::exception& e) {
        Log::Warning("cannot use " + path.string() + " (" + e.what() + "); going on with defaults");
    }
    document = nlohmann::ordered_json();
    return false;
}

}  // namespace Engine
