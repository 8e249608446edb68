#include <marlwick/Lookup.h>

#include <cstdio>
#include <span>
#include <vector>

// The host's container: the size to create the control with, and what the
// control tells its container (the miscellaneous status 0x20191 once, then
// every property's storage key when it changes).
struct MySite final : marlwick::Site {
    void GetClientSize(int32_t* w, int32_t* h) override { *w = 640; *h = 480; }
    void OnMiscStatus(uint32_t) override {}
    void OnPropertyChanged(const char*) override { formIsDirty = true; }
    bool formIsDirty = false;
};

// Hears the control's events by number (1 Click ... 8 MouseUp).
struct MySink final : marlwick::EventSink {
    void Invoke(int32_t dispid, std::span<marlwick::Variant* const>) override { heard.push_back(dispid); }
    std::vector<int32_t> heard;
};

int main(int argc, char** argv) {
    const char* libraryFile = argc > 1 ? argv[1] : "/opt/marlwick/lib/libMarlwick.so";
    marlwick::ComponentLibrary library;
    if (library.load(libraryFile) != 0 || library.registerServer() != 0) return 1;  // once, to register it
    library.unload();

    MySite site;
    MySink sink;
    {
        marlwick::Ref<marlwick::TabulonInterface> grid;  // _Tabulon; released when it goes
        int32_t status = marlwick::createInstance("Marlwick.Tabulon", site, grid, library);
        if (status != 0) return 1;  // not registered, not loadable, ...

        int32_t id = 0;
        grid->GetIDsOfNames("OpenFile", &id);
        const marlwick::Variant args[] = {"timesheet.csv", int32_t{marlwick::eCommaFormat}};
        marlwick::Variant loaded;
        grid->Invoke(id, marlwick::kInvokeMethod, args, 2, &loaded);
        std::printf("loaded: %d\n", loaded == marlwick::Variant(true));

        uint32_t cookie = 0;
        grid->Advise(&sink, &cookie);
        auto view = grid.query<marlwick::HeadlessView>();  // drive it without a display
        view->Click(300, 200);                            // MouseDown, MouseUp, Click reach the sink
        view->Key(marlwick::kKeyDown, 0);                 // KeyDown, KeyUp
        grid->Unadvise(cookie);
    }
    std::printf("heard:");
    for (int32_t event : sink.heard) std::printf(" %d", event);
    std::printf("\nunloaded: %d\n", library.unload());   // dlclose, now that nothing of it is alive
}
