// Runs one fuzz target without libFuzzer, which g++ lacks: the seed inputs first, then inputs
// made from them by random mutation until the time or the run budget is spent. The command
// line is libFuzzer's, so a target built with clang's -fsanitize=fuzzer (without this file)
// takes the same arguments:
//
//   fuzz_x [-max_total_time=S] [-runs=N] [-seed=N] [-max_len=N] [-timeout=S]
//          [-artifact_prefix=P] FOLDER|FILE...
//
// Given only files, each is run once (to replay a saved crash). Given a folder, its files are
// the seeds and the mutations follow. The mutations come from a generator seeded with -seed
// (1 by default), so a run repeats itself input for input; only how many inputs fit the time
// varies. An input that crashes, fails a check or hangs is written to
// <artifact_prefix>crash-<hash> (or timeout-<hash>) before the process ends.

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// From the sanitizers' runtime when there is one: called as a sanitizer ends the process. The
// name is the runtime's, reserved as it is.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace
{

using Bytes = std::vector<uint8_t>;

struct Options {
    double maxTotalTime = 0; // seconds; 0 for no limit
    long long runs = -1;     // mutated inputs; -1 for no limit
    uint64_t seed = 1;
    size_t maxLength = 4096;
    unsigned timeout = 60; // seconds for one input
    std::string artifactPrefix;
    std::vector<std::string> inputs;
};

// The input being run, for the handlers that save it when the process dies.
const uint8_t* g_current = nullptr;
size_t g_currentSize = 0;
char g_artifactPrefix[4096] = "";

uint64_t hashOf(const uint8_t* data, size_t size)
{
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

// Only calls a signal handler may make.
void writeArtifact(const char* kind)
{
    if (!g_current && g_currentSize != 0)
        return;
    char path[sizeof g_artifactPrefix + 64];
    const uint64_t hash = hashOf(g_current, g_currentSize);
    char name[64];
    const char digits[] = "0123456789abcdef";
    size_t at = 0;
    for (const char* k = kind; *k; ++k)
        name[at++] = *k;
    name[at++] = '-';
    for (int shift = 60; shift >= 0; shift -= 4)
        name[at++] = digits[(hash >> shift) & 0xf];
    name[at] = '\0';
    size_t length = 0;
    for (const char* p = g_artifactPrefix; *p; ++p)
        path[length++] = *p;
    for (const char* p = name; *p; ++p)
        path[length++] = *p;
    path[length] = '\0';
    const int file = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file >= 0) {
        size_t written = 0;
        while (written < g_currentSize) {
            const ssize_t got = ::write(file, g_current + written, g_currentSize - written);
            if (got <= 0)
                break;
            written += size_t(got);
        }
        ::close(file);
    }
    const char note[] = "fuzz: the input is saved as ";
    (void)!::write(STDERR_FILENO, note, sizeof note - 1);
    (void)!::write(STDERR_FILENO, path, length);
    (void)!::write(STDERR_FILENO, "\n", 1);
}

void onDeath()
{
    writeArtifact("crash");
}

void onSignal(int signal)
{
    if (signal == SIGALRM) {
        const char note[] = "fuzz: an input ran longer than -timeout\n";
        (void)!::write(STDERR_FILENO, note, sizeof note - 1);
        writeArtifact("timeout");
        ::_exit(70);
    }
    writeArtifact("crash");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installHandlers()
{
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(onDeath);
    // The sanitizers take SIGSEGV and its kin themselves and end through the death callback;
    // without them, and for a failed check's abort(), these handlers save the input.
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGALRM}) {
        struct sigaction action {
        };
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        struct sigaction previous {
        };
        sigaction(signal, nullptr, &previous);
        if (signal != SIGALRM && signal != SIGABRT && previous.sa_handler != SIG_DFL)
            continue; // a sanitizer's own handler
        sigaction(signal, &action, nullptr);
    }
}

bool readFile(const std::filesystem::path& path, Bytes& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Runs one input from a buffer of exactly its size, so that a read past its end is caught. The
// empty input comes as a null pointer, as the view of a null QByteArray gives it to a parser.
void runOne(const Bytes& input, unsigned timeout)
{
    auto* copy = new uint8_t[std::max<size_t>(input.size(), 1)];
    std::copy(input.begin(), input.end(), copy);
    g_current = copy;
    g_currentSize = input.size();
    alarm(timeout);
    LLVMFuzzerTestOneInput(input.empty() ? nullptr : copy, input.size());
    alarm(0);
    g_current = nullptr;
    g_currentSize = 0;
    delete[] copy;
}

// Bytes that end, open or split the tokens of the formats the targets read.
const uint8_t kSpecialBytes[] = {0,    1,    0x7f, 0x80, 0xff, 0xfe, 0xc0, 0xe2, 0xef, 0xbb,
                                 0xbf, '\n', '\r', '\t', ' ',  '"',  '\'', '(',  ')',  '<',
                                 '>',  '/',  '\\', '.',  ',',  ':',  ';',  '%',  '#',  '-',
                                 '0',  '9',  '{',  '}',  '[',  ']',  '=',  '*',  '@',  '!'};

class Mutator
{
public:
    Mutator(uint64_t seed, size_t maxLength) : m_random(seed), m_maxLength(maxLength) {}

    // One to eight mutations stacked on a copy of the base.
    Bytes mutate(const Bytes& base, const std::vector<Bytes>& pool)
    {
        Bytes bytes = base;
        const int count = 1 + int(below(8));
        for (int i = 0; i < count; ++i)
            mutateOnce(bytes, pool);
        if (bytes.size() > m_maxLength)
            bytes.resize(m_maxLength);
        return bytes;
    }

    size_t below(size_t bound) { return bound == 0 ? 0 : size_t(m_random() % bound); }

private:
    void mutateOnce(Bytes& bytes, const std::vector<Bytes>& pool)
    {
        switch (below(bytes.empty() ? 2 : 9)) {
        case 0: // insert random bytes
        {
            const size_t at = below(bytes.size() + 1);
            const size_t count = 1 + below(4);
            for (size_t i = 0; i < count; ++i)
                bytes.insert(bytes.begin() + long(at), uint8_t(m_random()));
            break;
        }
        case 1: // insert a byte that means something to a parser
            bytes.insert(bytes.begin() + long(below(bytes.size() + 1)),
                         kSpecialBytes[below(sizeof kSpecialBytes)]);
            break;
        case 2: // flip a bit
            bytes[below(bytes.size())] ^= uint8_t(1u << below(8));
            break;
        case 3: // set a byte
            bytes[below(bytes.size())] = uint8_t(m_random());
            break;
        case 4: // set a byte that means something
            bytes[below(bytes.size())] = kSpecialBytes[below(sizeof kSpecialBytes)];
            break;
        case 5: // cut a range
        {
            const size_t at = below(bytes.size());
            const size_t count = 1 + below(std::min<size_t>(bytes.size() - at, 64));
            bytes.erase(bytes.begin() + long(at), bytes.begin() + long(at + count));
            break;
        }
        case 6: // repeat a range of the input in another place
        {
            const size_t at = below(bytes.size());
            const size_t count = 1 + below(std::min<size_t>(bytes.size() - at, 64));
            const Bytes range(bytes.begin() + long(at), bytes.begin() + long(at + count));
            const size_t to = below(bytes.size() + 1);
            bytes.insert(bytes.begin() + long(to), range.begin(), range.end());
            break;
        }
        case 7: // splice: a range of another input in place of the rest
        case 8: {
            if (pool.empty())
                break;
            const Bytes& other = pool[below(pool.size())];
            if (other.empty())
                break;
            const size_t from = below(other.size());
            const size_t count = 1 + below(other.size() - from);
            const size_t at = below(bytes.size() + 1);
            if (below(2) == 0)
                bytes.resize(at);
            bytes.insert(bytes.begin() + long(at), other.begin() + long(from),
                         other.begin() + long(from + count));
            break;
        }
        }
    }

    std::mt19937_64 m_random;
    size_t m_maxLength;
};

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&](const char* name, std::string& out) {
            const std::string prefix = std::string("-") + name + "=";
            if (argument.rfind(prefix, 0) != 0)
                return false;
            out = argument.substr(prefix.size());
            return true;
        };
        std::string text;
        if (value("max_total_time", text))
            options.maxTotalTime = std::strtod(text.c_str(), nullptr);
        else if (value("runs", text))
            options.runs = std::strtoll(text.c_str(), nullptr, 10);
        else if (value("seed", text))
            options.seed = std::strtoull(text.c_str(), nullptr, 10);
        else if (value("max_len", text))
            options.maxLength = std::strtoull(text.c_str(), nullptr, 10);
        else if (value("timeout", text))
            options.timeout = unsigned(std::strtoul(text.c_str(), nullptr, 10));
        else if (value("artifact_prefix", text))
            options.artifactPrefix = text;
        else if (argument.rfind('-', 0) == 0)
            std::fprintf(stderr, "fuzz: %s is a libFuzzer option this driver ignores\n",
                         argument.c_str());
        else
            options.inputs.push_back(argument);
    }
    if (options.artifactPrefix.size() >= sizeof g_artifactPrefix) {
        std::fprintf(stderr, "fuzz: the artifact prefix is too long\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
        return 2;
    std::strcpy(g_artifactPrefix, options.artifactPrefix.c_str());
    installHandlers();
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    // The seeds, each folder's files by name so that every run starts alike.
    std::vector<Bytes> seeds;
    bool anyFolder = false;
    for (const std::string& input : options.inputs) {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        if (std::filesystem::is_directory(input, error)) {
            anyFolder = true;
            for (const auto& entry : std::filesystem::directory_iterator(input, error)) {
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            }
            std::sort(files.begin(), files.end());
        } else {
            files.emplace_back(input);
        }
        for (const auto& file : files) {
            Bytes bytes;
            if (!readFile(file, bytes)) {
                std::fprintf(stderr, "fuzz: cannot read %s\n", file.c_str());
                return 2;
            }
            seeds.push_back(std::move(bytes));
        }
    }
    if (seeds.empty())
        seeds.emplace_back(); // the empty input is a seed like any other

    const auto started = std::chrono::steady_clock::now();
    for (const Bytes& seed : seeds)
        runOne(seed, options.timeout);
    if (!anyFolder && !options.inputs.empty()) {
        std::fprintf(stderr, "fuzz: %zu inputs run\n", seeds.size());
        return 0;
    }

    // Mutations of the seeds and of recent mutations, so that changes add up, until a budget
    // is spent; with neither budget given, a short run.
    if (options.maxTotalTime <= 0 && options.runs < 0)
        options.runs = 10000;
    size_t largestSeed = 0;
    for (const Bytes& seed : seeds)
        largestSeed = std::max(largestSeed, seed.size());
    Mutator mutator(options.seed, std::max(options.maxLength, largestSeed));
    std::vector<Bytes> pool = seeds;
    const size_t seedCount = seeds.size();
    constexpr size_t kRecent = 64;
    long long runs = 0;
    for (;; ++runs) {
        if (options.runs >= 0 && runs >= options.runs)
            break;
        // The clock is read once every 64 inputs: some inputs take microseconds.
        if (options.maxTotalTime > 0 && runs % 64 == 0) {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
            if (spent.count() >= options.maxTotalTime)
                break;
        }
        const Bytes& base = pool[mutator.below(pool.size())];
        Bytes input = mutator.mutate(base, pool);
        runOne(input, options.timeout);
        if (pool.size() < seedCount + kRecent)
            pool.push_back(std::move(input));
        else
            pool[seedCount + mutator.below(kRecent)] = std::move(input);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
    std::fprintf(stderr, "fuzz: %zu seeds and %lld mutations in %.1f s (seed %" PRIu64 ")\n",
                 seedCount, runs, spent.count(), options.seed);
    return 0;
}
