// The registration's entries without the shared library: what a library path
// the registry cannot hold does, and what unregistering leaves of others'.
#include <gtest/gtest.h>

#include <string>

#include "control/component/Registration.h"
#include "platform/registry/RegistryFile.h"
#include "support/TempFile.h"

namespace marlwick {
namespace {

TEST(RegistrationEntries, APathTheRegistryCannotHoldChangesNothing) {
    RegistryEntries entries;
    ASSERT_TRUE(entries.set("CLSID/{0a0b0c0d-1111-2222-3333-444455556666}", {{"path", "/opt/other.so"}}));
    const RegistryEntries before = entries;
    const std::string tooLong(RegistryEntries::kMaxValueBytes + 1, 'a');
    EXPECT_FALSE(component::addRegistration(entries, "/" + tooLong));
    EXPECT_EQ(entries, before);

    const test::TempDir dir;
    const std::string file = dir.write("registry", before.text());
    EXPECT_EQ(component::registerServer(file, "/" + tooLong), kRegistryFailed);
    EXPECT_EQ(loadRegistry(file).entries, before);

    // Any byte a path may hold is kept, escaped in the text.
    ASSERT_TRUE(component::addRegistration(entries, "/opt/m\xc3\xa9 \"x\"/libMarlwick.so"));
    const RegistryRead back = parseRegistry(entries.text());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.entries.find("CLSID/{7d1c43a8-c60c-42b4-6c8d-6c10368ee9b7}")->at("path"),
              "/opt/m\xc3\xa9 \"x\"/libMarlwick.so");
}

TEST(RegistrationEntries, UnregisteringTakesOnlyOurEntries) {
    RegistryEntries entries;
    ASSERT_TRUE(entries.set("CLSID/{0a0b0c0d-1111-2222-3333-444455556666}", {{"path", "/opt/other.so"}}));
    // Keys that look like ours but are not: another version of the type
    // library, and our class's key spelt in capitals.
    ASSERT_TRUE(entries.set("TypeLib/{2f30fc6d-3aad-7284-168f-517b9a71ee33}/3.8", {{"path", "/opt/newer.so"}}));
    ASSERT_TRUE(entries.set("CLSID/{7D1C43A8-C60C-42B4-6C8D-6C10368EE9B7}", {{"path", "/opt/hand-made"}}));
    const RegistryEntries before = entries;
    ASSERT_TRUE(component::addRegistration(entries, "/opt/marlwick/libMarlwick.so"));
    EXPECT_EQ(entries.size(), before.size() + 5);
    component::removeRegistration(entries);
    EXPECT_EQ(entries, before);
}

}  // namespace
}  // namespace marlwick
