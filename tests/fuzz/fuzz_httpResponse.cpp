// The version check reads the answer of a server on the network, which may be anyone's: the
// HTTP response as its bytes arrive, then the version text in its body.

#include "FuzzCheck.h"
#include "HttpResponseReader.h"
#include "VersionCheck.h"
#include "VersionCheckSocket.h"

#include <cstddef>
#include <cstdint>

namespace
{
using State = HttpResponseReader::State;

struct Outcome {
    State state;
    int status;
    QByteArray body;
    QByteArray location;
    bool operator==(const Outcome&) const = default;
};

Outcome outcomeOf(HttpResponseReader& reader)
{
    const State state = reader.state() == State::Done ? State::Done : reader.closed();
    return {state, reader.status(), reader.body(), reader.header("location")};
}

// Where a connection happens to cut the bytes, chosen from the bytes themselves so that an
// input always reads the same way.
QList<qsizetype> cutsOf(QByteArrayView bytes)
{
    quint64 state = 0x9e3779b97f4a7c15ull;
    for (const char c : bytes)
        state = (state ^ quint8(c)) * 0x100000001b3ull;
    QList<qsizetype> cuts;
    for (qsizetype at = 0; at < bytes.size();) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        at += 1 + qsizetype((state >> 33) % 64);
        cuts.append(std::min(at, bytes.size()));
    }
    return cuts;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype maximumBody = VersionCheckSocket::maximumBody;

    HttpResponseReader whole(maximumBody);
    whole.read(bytes);
    const Outcome wholeOutcome = outcomeOf(whole);

    // The answer is the same however the connection cuts it into pieces.
    HttpResponseReader pieces(maximumBody);
    qsizetype from = 0;
    for (const qsizetype cut : cutsOf(bytes)) {
        pieces.read(bytes.mid(from, cut - from));
        from = cut;
    }
    const Outcome piecesOutcome = outcomeOf(pieces);
    FUZZ_CHECK(piecesOutcome == wholeOutcome);

    FUZZ_CHECK(whole.body().size() <= maximumBody);
    if (wholeOutcome.state == State::Failed)
        FUZZ_CHECK(whole.body().isEmpty());
    if (wholeOutcome.state != State::Done)
        return 0;
    FUZZ_CHECK(whole.status() >= 200 && whole.status() <= 999);

    const VersionCheck::VersionText text = VersionCheck::readVersionText(whole.body());
    for (const QString& line : {text.appName, text.version})
        FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
    // Any published version compares with this program's own, however long its digits run.
    const bool newer = VersionCheck::isNewer(text.version);
    FUZZ_CHECK(newer == (VersionCheck::versionValue(text.version) >
                         VersionCheck::versionValue(VersionCheck::ownVersion)));
    return 0;
}
