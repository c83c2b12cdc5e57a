/*
 * Parses JSON text whose top level must be an object, and loads such a file for callers that can
 * go on with defaults. LoadJsonObjectFile reads the text, ParseJsonObject checks it and runs the
 * library's event parser, and LinearBuilder turns the events into a tree. Parsing fills a separate
 * value, so text that fails to parse leaves the document given to ParseJsonObject alone. A file
 * that exists but yields no object is logged and passed to MoveAside, and the caller gets a null
 * document.
 */
#include "engine/storage/JsonDocument.h"

#include <exception>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/storage/Log.h"
#include "engine/storage/MoveAside.h"
#include "engine/storage/TextFile.h"

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

// Builds the document from the parser's events. The library's own builder looks every key up in
// the ordered object it fills, which makes an object of n keys cost n² comparisons; here each
// object level keeps an index of its keys, so a file of 100,000 preferences parses in linear time.
class LinearBuilder {
public:
    explicit LinearBuilder(Json& root) : root(root) {}

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool v) { return Add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Add(Json(v)); }
    bool string(Json::string_t& v) { return Add(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return Fail("binary values are not JSON text"); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(Json::string_t& k) {
        pendingKey = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        return Fail(e.what());
    }

    const std::string& Error() const { return error; }

private:
    struct Level {
        Json value;
        std::unordered_map<std::string, std::size_t> index;  // objects only: key -> place
        std::string key;                                     // the key this level goes under
    };

    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    bool Open(Json empty) {
        // Tested before the push, so MaxDocumentDepth nested levels pass and one more fails.
        if (static_cast<int>(stack.size()) >= MaxDocumentDepth)
            return Fail("nested deeper than " + std::to_string(MaxDocumentDepth) + " levels");
        // The key moves into the level because members inside it will overwrite pendingKey; Close
        // puts it back before adding the finished value to the parent.
        stack.push_back(Level{std::move(empty), {}, std::move(pendingKey)});
        pendingKey.clear();
        return true;
    }

    bool Close() {
        Level done = std::move(stack.back());
        stack.pop_back();
        pendingKey = std::move(done.key);
        return Add(std::move(done.value));
    }

    bool Add(Json value) {
        // With no level open this is the top-level value: a bare scalar, or the outermost
        // container just closed.
        if (stack.empty()) {
            root = std::move(value);
            return true;
        }
        Level& top = stack.back();
        if (top.value.is_array()) {
            top.value.get_ref<Json::array_t&>().push_back(std::move(value));
            return true;
        }
        auto& object = top.value.get_ref<Json::object_t&>();
        // Entries are only appended, so the stored place stays right. For {"a":1,"b":2,"a":3} the
        // second a finds place 0 and replaces the 1, giving a 3 and b 2: first position, last
        // value.
        const auto [at, fresh] = top.index.try_emplace(pendingKey, object.size());
        // The index has settled whether the key is new, so the append goes to the underlying
        // container and skips the ordered object's own search.
        if (fresh)
            static_cast<Json::object_t::Container&>(object).emplace_back(std::move(pendingKey),
                                                                         std::move(value));
        else
            object.begin()[static_cast<std::ptrdiff_t>(at->second)].second = std::move(value);
        pendingKey.clear();
        return true;
    }

    Json& root;
    std::vector<Level> stack;
    std::string pendingKey;
    std::string error;
};

}  // namespace

bool ParseJsonObject(std::string_view text, nlohmann::ordered_json& document, std::string& error) {
    try {
        if (!IsValidUtf8(text)) {
            error = "it is not valid UTF-8 text";
            return false;
        }
        // NUL is valid UTF-8, so the check above lets it through.
        if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
            error = "it contains a NUL byte at offset " + std::to_string(nul);
            return false;
        }
        Json parsed;
        LinearBuilder builder(parsed);
        if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
            error = builder.Error().empty() ? "it is not valid JSON" : builder.Error();
            return false;
        }
        // A top-level array or number is moved in too before the type test rejects it, so the
        // document is to be used only when this returns true.
        document = std::move(parsed);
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

bool LoadJsonObjectFile(const std::filesystem::path& path, nlohmann::ordered_json& document, bool& existed,
                        std::size_t maxBytes) {
    try {
        std::error_code ec;
        // Looks at a link itself and not its target, so a dangling link counts as existing.
        const auto type = std::filesystem::symlink_status(path, ec).type();
        existed = type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
        if (!existed) return false;

        std::string why;
        if (const std::optional<TextContent> content = ReadText(path, &why, maxBytes))
            if (ParseJsonObject(content->text, document, why)) return true;
        Log::Warning("cannot use " + path.string() + " (" + why + "); going on with defaults");
        MoveAside(path);
    } catch (const std::exception& e) {
        Log::Warning("cannot use " + path.string() + " (" + e.what() + "); going on with defaults");
    }
    // A rejected parse may have left a non-object in here.
    document = nlohmann::ordered_json();
    return false;
}

}  // namespace Engine
