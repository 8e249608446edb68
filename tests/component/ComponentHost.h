#pragma once
// The test host's side of the component boundary: it sees the control only
// through libMarlwick.so, loaded from the build tree with dlopen, and the
// public headers. A site that records what the control tells its container,
// a sink that records events, and a fixture with a registry of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "marlwick/Component.h"
#include "marlwick/Lookup.h"
#include "support/TempFile.h"
#include "support/VariantPrinter.h"

namespace marlwick::test {

inline const std::string kLibraryFile = MARLWICK_SHARED_LIBRARY;

class RecordingSite final : public Site {
public:
    RecordingSite(int32_t width, int32_t height) : m_width(width), m_height(height) {}
    void GetClientSize(int32_t* width, int32_t* height) override {
        ++sizeAsked;
        *width = m_width;
        *height = m_height;
    }
    void OnMiscStatus(uint32_t status) override { miscStatuses.push_back(status); }
    void OnPropertyChanged(const char* key) override { changedKeys.emplace_back(key); }

    int sizeAsked = 0;
    std::vector<uint32_t> miscStatuses;
    std::vector<std::string> changedKeys;

private:
    int32_t m_width;
    int32_t m_height;
};

struct RecordedEvent {
    int32_t dispid = 0;
    std::vector<Variant> args;
    friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const RecordedEvent& e) { return out << "event " << e.dispid; }

class RecordingSink final : public EventSink {
public:
    void Invoke(int32_t dispid, std::span<Variant* const> args) override {
        RecordedEvent e{dispid, {}};
        for (const Variant* arg : args) e.args.push_back(*arg);
        events.push_back(std::move(e));
    }
    std::vector<RecordedEvent> events;
};

inline std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test has its own registry file, named by MARLWICK_REGISTRY as a host
// would see it, and the library loaded (the process keeps one copy however
// often it is opened).
class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::setenv("MARLWICK_REGISTRY", registryFile.c_str(), 1), 0);
        ASSERT_EQ(library.load(kLibraryFile), kS_OK) << kLibraryFile;
    }
    void TearDown() override {
        // Every test gives back what it took.
        EXPECT_EQ(library.canUnloadNow(), kS_OK);
    }

    Ref<ClassFactory> factory() {
        Ref<ClassFactory> f;
        EXPECT_EQ(library.getClassObject(kTabulonClassId, f), kS_OK);
        return f;
    }

    // A new control on `site`, as its dispatch interface.
    Ref<TabulonInterface> createOn(Site& site) {
        Ref<TabulonInterface> control;
        if (Ref<ClassFactory> f = factory()) {
            EXPECT_EQ(createInstance(*f, site, control), kS_OK);
        }
        return control;
    }

    const TempDir dir;
    const std::string registryFile = (dir.path() / "registry").string();
    ComponentLibrary library;
};

}  // namespace marlwick::test
