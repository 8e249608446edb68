// A host of the installed libMarlwick.so: registers the library given on the
// command line into the registry MARLWICK_REGISTRY names, creates the control
// by its ProgID through the lookup library, reads it, and undoes it all.
#include <cstdio>

#include <marlwick/Lookup.h>

namespace {

// The callbacks the control makes into its host. The client size is fixed, property changes are
// ignored, and the misc status is kept for main to compare after creation.
struct Site final : marlwick::Site {
    void GetClientSize(int32_t* width, int32_t* height) override {
        *width = 300;
        *height = 200;
    }
    void OnMiscStatus(uint32_t status) override { misc = status; }
    void OnPropertyChanged(const char*) override {}
    uint32_t misc = 0;
};

// Returns 1 so that main can report and leave in one statement; checks that have no status of
// their own pass a constant.
int fail(const char* what, int32_t status) {
    std::fprintf(stderr, "lookup-check: %s: 0x%08x\n", what, static_cast<unsigned>(status));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lookup-check LIBMARLWICK_SO\n");
        return 2;
    }
    marlwick::ComponentLibrary library;
    if (int32_t s = library.load(argv[1]); s != 0) return fail("load", s);
    if (int32_t s = library.registerServer(); s != 0) return fail("DllRegisterServer", s);

    Site site;
    marlwick::TabulonInterface* grid = nullptr;
    if (int32_t s = marlwick::createInstance("Marlwick.Tabulon", site, marlwick::kTabulonInterfaceId,
                                             reinterpret_cast<void**>(&grid), library);
        s != 0)
        return fail("createInstance", s);
    int32_t id = 0;
    marlwick::Variant cols;
    // The property is read late bound: its name gives an id, and Invoke fills cols through that
    // id.
    if (int32_t s = grid->GetIDsOfNames("Cols", &id); s != 0) return fail("GetIDsOfNames", s);
    if (int32_t s = grid->Invoke(id, marlwick::kInvokePropertyGet, nullptr, 0, &cols); s != 0)
        return fail("Invoke", s);
    if (cols != marlwick::Variant(int32_t{0}) || site.misc != marlwick::kTabulonMiscStatus)
        return fail("an empty control's Cols and its status", 0);
    // The reference must go before the next question: DllCanUnloadNow answers S_FALSE, which is 1,
    // while objects are alive, so the test is for nonzero and not for a failure code.
    grid->Release();
    if (int32_t s = library.canUnloadNow(); s != 0) return fail("DllCanUnloadNow after the release", s);
    // Unregistering calls into the library, so it has to happen while the library is still loaded.
    if (int32_t s = library.unregisterServer(); s != 0) return fail("DllUnregisterServer", s);
    if (!library.unload()) return fail("unload", 1);
    std::printf("lookup-check: registered, created, read and released %s\n", argv[1]);
    return 0;
}
