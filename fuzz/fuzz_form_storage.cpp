// Differential round trip of the form storage, on whatever bytes a host may
// hand over: the storage read from them writes a text that reads back as the
// same storage (and writes the same text again), and the six appearance
// properties read from it are values the surface takes, which written and
// read again are the same six. Only properties away from their defaults are
// written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "control/Properties.h"
#include "platform/container/Appearance.h"
#include "platform/container/FormStorage.h"

namespace {

using namespace marlwick;

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "form storage: %s\n--- text ---\n%s--- end ---\n", what, text.c_str());
    std::abort();
}

bool surfaceTakes(const properties::Stored& p) {
    return acceptsColor(p.backColor) && acceptsColor(p.foreColor) && acceptsFont(p.font) &&
           acceptsBackStyle(p.backStyle) && acceptsBorderStyle(p.borderStyle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const FontDesc ambient = ambientFont();

    const FormStorage first = FormStorage::parse(bytes);
    const std::string text = first.text();
    const FormStorage again = FormStorage::parse(text);
    if (!(again == first)) fail("its text reads back as another storage", text);
    if (again.text() != text) fail("its text, read and written again, changes", text);

    const properties::Stored read = properties::read(first, ambient);
    if (!surfaceTakes(read)) fail("a property was read that the surface does not take", text);
    FormStorage written;
    properties::write(written, read, ambient);
    const std::string writtenText = written.text();
    if (!(properties::read(FormStorage::parse(writtenText), ambient) == read))
        fail("the properties written read back as others", writtenText);
    if ((read == properties::defaults(ambient)) != writtenText.empty())
        fail("a property equal to its default was written, or one away from it was not", writtenText);
    return 0;
}
