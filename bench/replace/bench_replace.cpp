// Replacing a 6000 x 4000 picture by one of another size with Resize, beside the least work the
// same result needs: one full decode and one JPEG encode of a picture that size.
#include "PictureReplacement.h"
#include "support/PhotoLikePicture.h"
#include "support/ResidentMemory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace
{
const QSize kPictureSize(6000, 4000);
// About as many pixels, in other proportions: the resize both widens and flattens it.
const QSize kReplacementSize(5600, 4200);
constexpr int kRounds = 5;

void print(const char* name, double value, const char* unit)
{
    std::printf("%s: %.3f %s\n", name, value, unit);
}

// Processor time of every thread of the process, in milliseconds: steadier than the wall clock
// on a machine others share.
double processorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct Measure {
    double bestMs = 1e18;
    double bestProcessorMs = 1e18;
    double peakBytes = 0; // above what was resident before

    // Runs work once, then puts things back with reset; keeps the best time and the highest
    // peak.
    void run(const std::function<bool()>& work, const std::function<void()>& reset)
    {
        const qint64 resident = ResidentMemory::resetPeak();
        const double processorBefore = processorMs();
        QElapsedTimer timer;
        timer.start();
        if (!work())
            std::puts("work failed");
        bestMs = std::min(bestMs, timer.nsecsElapsed() / 1e6);
        bestProcessorMs = std::min(bestProcessorMs, processorMs() - processorBefore);
        peakBytes = std::max(peakBytes, double(ResidentMemory::statusBytes("VmHWM:") - resident));
        reset();
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir root;
    const QString theme = root.filePath(QStringLiteral("theme"));
    QDir().mkpath(theme);
    const QString picture = theme + QStringLiteral("/header.jpg");
    const QString backup = theme + QStringLiteral("/header_original.jpg");
    const QString replacement = root.filePath(QStringLiteral("photo.jpg"));
    savePhotoLikePicture(picture, kPictureSize);
    savePhotoLikePicture(replacement, kReplacementSize);

    auto replace = [&] {
        // As the window does it: both sizes from the headers, then the replacement.
        const QSize size = PictureReplacement::pictureSize(picture);
        if (PictureReplacement::pictureSize(replacement) == size)
            return false;
        return PictureReplacement::replaceWithResized(picture, replacement, size).replaced &&
               QImageReader(picture).size() == kPictureSize;
    };
    auto putBack = [&] {
        QFile::remove(picture);
        QFile::rename(backup, picture);
    };
    const QString encoded = theme + QStringLiteral("/encoded.jpg");
    auto decodeAndEncode = [&] {
        const QImage decoded = QImageReader(picture).read();
        return decoded.size() == kPictureSize && QImageWriter(encoded, "jpeg").write(decoded);
    };
    auto removeEncoded = [&] { QFile::remove(encoded); };

    // Taken in turns, so that both meet the same load of a shared machine.
    Measure ours, least;
    for (int round = 0; round < kRounds; ++round) {
        least.run(decodeAndEncode, removeEncoded);
        ours.run(replace, putBack);
    }

    const double pictureBytes = double(kPictureSize.width()) * kPictureSize.height() * 4;
    print("replace_resize_6000x4000_ms", ours.bestMs, "ms");
    print("decode_encode_6000x4000_ms", least.bestMs, "ms");
    std::printf("replace_resize_6000x4000_ratio: %.2f\n", ours.bestMs / least.bestMs);
    print("replace_resize_6000x4000_cpu_ms", ours.bestProcessorMs, "ms");
    print("decode_encode_6000x4000_cpu_ms", least.bestProcessorMs, "ms");
    std::printf("replace_resize_6000x4000_cpu_ratio: %.2f\n",
                ours.bestProcessorMs / least.bestProcessorMs);
    print("replace_resize_peak_mb", ours.peakBytes / (1024 * 1024), "MB");
    print("decode_encode_peak_mb", least.peakBytes / (1024 * 1024), "MB");
    std::printf("replace_resize_peak_pictures_ratio: %.2f\n", ours.peakBytes / pictureBytes);
    return 0;
}
