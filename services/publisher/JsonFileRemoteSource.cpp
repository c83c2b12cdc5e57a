/*
 * Reads one JSON object into a map of typed values and answers lookups from that map. Reading from
 * disk and reading from given text both end in the same document reader, which sorts entries by
 * JSON type and gathers the unusable ones into one problem line. Failures are recorded as problem
 * lines instead of being thrown to the caller, and the map is not changed after construction.
 */
#include "services/publisher/JsonFileRemoteSource.h"

#include <exception>
#include <system_error>
#include <utility>

#include "engine/storage/JsonDocument.h"
#include "engine/storage/TextFile.h"

namespace Services {

JsonFileRemoteSource::JsonFileRemoteSource(std::filesystem::path path) : file(std::move(path)) {
    const std::string where = "remote config " + file.string() + ": ";
    try {
        std::error_code ec;
        // The error_code overload does not throw when the status cannot be read; it reports that
        // through the returned type instead.
        const auto type = std::filesystem::status(file, ec).type();
        existed = type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
        if (!existed) return;

        std::string why;
        const std::optional<Engine::TextContent> content =
            Engine::ReadText(file, &why, Engine::MaxDocumentBytes);
        // From here on the source counts as existing but not loaded, which is how a caller tells
        // an unreadable file from an absent one.
        if (!content) {
            problems.push_back(where + "cannot be read (" + why + "); using defaults");
            return;
        }
        ReadDocument(content->text);
    } catch (const std::exception& e) {
        // The document reader sets the loaded flag before it fills the map, so an exception
        // partway through could leave some entries behind. Both are undone so that a failed source
        // holds nothing.
        values.clear();
        loaded = false;
        problems.push_back(where + "cannot be used (" + e.what() + "); using defaults");
    }
}

std::unique_ptr<JsonFileRemoteSource> JsonFileRemoteSource::FromText(std::string_view text,
                                                                     std::filesystem::path name) {
    // The default constructor is private, which make_unique cannot reach, so the object is created
    // with new and owned at once.
    std::unique_ptr<JsonFileRemoteSource> source(new JsonFileRemoteSource());
    source->file = std::move(name);
    source->existed = true;
    try {
        source->ReadDocument(text);
    } catch (const std::exception& e) {
        source->values.clear();
        source->loaded = false;
        source->problems.push_back("remote config " + source->file.string() + ": cannot be used (" +
                                   e.what() + "); using defaults");
    }
    return source;
}

void JsonFileRemoteSource::ReadDocument(std::string_view text) {
    const std::string where = "remote config " + file.string() + ": ";
    std::string why;
    nlohmann::ordered_json document;
    if (!Engine::ParseJsonObject(text, document, why)) {
        problems.push_back(where + "not a usable JSON object (" + why + "); using defaults");
        return;
    }
    // Set as soon as the text has parsed, whatever the entries turn out to be: "{}" counts as
    // loaded with no values, and a skipped entry does not change it.
    loaded = true;

    std::string skipped;
    for (const auto& [key, item] : document.items()) {
        // The library's integer test is also true for unsigned numbers, hence the extra condition
        // in the second branch. The parser stores non-negative integers as unsigned, so -5 takes
        // the second branch and 20 the third.
        if (item.is_boolean())
            values.insert_or_assign(key, RemoteValue(item.get<bool>()));
        else if (item.is_number_integer() && !item.is_number_unsigned())
            values.insert_or_assign(key, RemoteValue(item.get<std::int64_t>()));
        else if (item.is_number_unsigned()) {
            // Above the signed range only a double can hold it; no int or long getter takes it.
            const auto u = item.get<std::uint64_t>();
            // 9223372036854775807 still fits and stays an integer; 9223372036854775808 is one too
            // large and becomes a double. Doubles this large cannot hold every integer, so low
            // digits may be rounded.
            if (std::in_range<std::int64_t>(u))
                values.insert_or_assign(key, RemoteValue(static_cast<std::int64_t>(u)));
            else
                values.insert_or_assign(key, RemoteValue(static_cast<double>(u)));
        } else if (item.is_number_float())
            values.insert_or_assign(key, RemoteValue(item.get<double>()));
        else if (item.is_string())
            values.insert_or_assign(key, RemoteValue(item.get<std::string>()));
        else {
            // For {"a": null, "b": [1]} the list becomes "a" (null), "b" (array), reported below
            // as a single line.
            if (!skipped.empty()) skipped += ", ";
            skipped += "\"" + key + "\" (" + item.type_name() + ")";
        }
    }
    if (!skipped.empty())
        problems.push_back(where + "skipped " + skipped + ": values must be strings, numbers or booleans");
}

std::optional<RemoteValue> JsonFileRemoteSource::Find(std::string_view key) const {
    // The map's transparent comparison lets the string_view be looked up directly, without
    // building a string for each call.
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

std::string JsonFileRemoteSource::Name() const {
    return file.string();
}

}  // namespace Services
