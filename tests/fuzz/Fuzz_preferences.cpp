// preferences.json: any bytes load as a set of typed values or as nothing, never more.
#include "FuzzSupport.h"
#include "engine/storage/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::QuietLog();
    static Engine::PreferenceStore* store = [] {
        auto* s = new Engine::PreferenceStore("/nonexistent-vantor-fuzz/preferences.json");
        s->SetAutoSave(false);
        return s;
    }();
    store->LoadFromText(FuzzSupport::Text(data, size));
    (void)store->GetInt("sound");
    (void)store->GetFloat("volume");
    (void)store->GetString("name");
    return 0;
}
