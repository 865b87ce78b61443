// The preferences file is read at every start, whatever another program or a damaged disk
// left in it.

#include "FuzzCheck.h"
#include "PreferencesCodec.h"
#include "Settings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Preferences& defaults = Settings::defaults().preferences;
    bool damaged = false;
    const Preferences read = decodePreferences(bytes, defaults, &damaged);
    FUZZ_CHECK(read.recentThemes.size() <= kRecentThemes);

    // Whatever was taken from the file is written back whole and reads the same: nothing read
    // is lost by the next save, and the file the program writes is never taken for damaged.
    const QByteArray written = encodePreferences(read);
    bool writtenDamaged = true;
    const Preferences again = decodePreferences(written, defaults, &writtenDamaged);
    FUZZ_CHECK(!writtenDamaged);
    FUZZ_CHECK(again == read);
    FUZZ_CHECK(encodePreferences(again) == written);
    return 0;
}
