// Differential round trip of the form storage, on whatever bytes a host may
// hand over: the storage read from them writes a text that reads back as the
// same storage (and writes the same text again), and the six appearance
// properties read from it are values the surface takes, which written and
// read again are the same six. Only properties away from their defaults are
// written.
//
// The bytes arrive as a form-storage file does, through the whole-file read,
// here from memory: the input's last bytes say what size the source claims,
// how many bytes a read gives, where a read fails and how much memory there
// is. The read gives all the bytes or refuses with one line naming the
// source, and refuses exactly when the source came up short of its size,
// failed, or could not fit.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "control/Properties.h"
#include "platform/container/Appearance.h"
#include "platform/container/FormStorage.h"
#include "platform/file/FileInput.h"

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

[[noreturn]] void failRead(const std::string& what, const std::string& error) {
    std::fprintf(stderr, "form storage read: %s (%s)\n", what.c_str(), error.c_str());
    std::abort();
}

// The bytes of `input` as the whole-file read gives them, or nothing when it
// refused them, checked against what the source did.
std::optional<std::string> readAsAFile(FuzzedDataProvider& input) {
    // Integers come from the input's end, the bytes from its start.
    const int claimed = input.ConsumeIntegralInRange(0, 3);  // 0 a stream, 1 exact, 2 short, 3 long
    const auto step = input.ConsumeIntegralInRange<std::size_t>(1, 4096);
    const bool failing = input.ConsumeIntegralInRange(0, 7) == 0;
    const auto failAt = input.ConsumeIntegral<uint16_t>();
    const bool limited = input.ConsumeIntegralInRange(0, 3) == 0;
    const auto memory = input.ConsumeIntegralInRange<uint64_t>(0, 1 << 20);
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const uint64_t n = bytes.size();
    std::optional<uint64_t> size;
    if (claimed == 1) size = n;
    if (claimed == 2) size = n + 1 + failAt % 64;  // the file shrank while read
    if (claimed == 3) size = n > 0 ? n - 1 - failAt % n : 0;  // it grew

    std::size_t at = 0;
    uint64_t mostAsked = 0;
    ReadSource source;
    source.name = "form";
    source.size = size;
    source.read = [&](char* out, std::size_t wanted) -> std::optional<std::size_t> {
        if (failing && at >= failAt) {
            errno = EIO;
            return std::nullopt;
        }
        const std::size_t got = std::min({wanted, step, bytes.size() - at});
        std::memcpy(out, bytes.data() + at, got);
        at += got;
        return got;
    };
    source.fits = [&](uint64_t wanted) {
        mostAsked = std::max(mostAsked, wanted);
        return !limited || wanted <= memory;
    };
    std::string error;
    const std::optional<std::string> text = readAll(source, error);

    const bool shortOfSize = size && n < *size;
    const bool failed = failing && failAt <= n;
    if (text) {
        if (*text != bytes) failRead("the text read is not the source's bytes", error);
        if (shortOfSize || failed) failRead("a source that came up short or failed was taken whole", error);
        if (limited && mostAsked > memory) failRead("more memory was taken than there is", error);
        return text;
    }
    if (error.rfind("form: ", 0) != 0 || error.find('\n') != std::string::npos)
        failRead("the refusal is not one line naming the source", error);
    // Room for the bytes and their doubling, whatever the size claimed.
    const uint64_t ample = 4 * (std::max<uint64_t>(n, size.value_or(0)) + 1) + (uint64_t{1} << 18);
    if (!shortOfSize && !failed && (!limited || memory >= ample))
        failRead("a source that gave all its bytes and fits was refused", error);
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::optional<std::string> file = readAsAFile(input);
    if (!file) return 0;
    const std::string_view bytes = *file;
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
