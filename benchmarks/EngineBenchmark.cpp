// The engine with a large drawing: append, walk, save and load 100,000 mixed elements, with
// save and load beside a reference that does the least the file format needs: the drawing
// file's own section bytes packed by zlib at the engine's level in memory and written to a file
// at once (save), and that file read at once and unpacked in memory (load). The first round
// takes memory fresh from the system, on both sides; later rounds take memory let go before. Each round builds
// the drawing afresh; the medians of the rounds and the ratios to the reference come last, in
// elapsed seconds and in the processor seconds of the benchmark's thread (which other work on
// the machine changes less).
//   scripts/run-test-exe <build folder> EngineBenchmark [element count] [rounds]
#include <windows.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "DrawingFileFormat.h"
#include "DravikDb.h"
#include "EngineRecords.h"

using benchmark::Seconds;
using benchmark::ThreadSeconds;
namespace format = dravikdb::drawingfile;

namespace {

// Elapsed and processor seconds of one piece of work.
struct Time {
    double wall = 0;
    double cpu = 0;
};

class Stopwatch {
public:
    Stopwatch() : m_wall(Seconds()), m_cpu(ThreadSeconds()) {}
    Time Elapsed() const { return {Seconds() - m_wall, ThreadSeconds() - m_cpu}; }

private:
    double m_wall, m_cpu;
};

ElementRecord MakeElement(int i)
{
    ElementRecord r;
    std::memset(&r, 0, sizeof r);
    r.layer = static_cast<uint16_t>(i % 1024);
    r.colour = static_cast<uint16_t>(1 + i % 256);
    r.lineType = static_cast<uint8_t>(i % 32);
    r.lineWidth = static_cast<uint8_t>(i % 16);
    double x = (i % 1000) * 1.5, y = (i / 1000) * 2.5;
    switch (i % 5) {
    case 0: {
        r.type = kElementLine;
        auto& l = reinterpret_cast<LineRecord&>(r);
        l.x1 = x;
        l.y1 = y;
        l.x2 = x + 10;
        l.y2 = y + 5;
        break;
    }
    case 1: {
        r.type = kElementCircle;
        auto& c = reinterpret_cast<CircleRecord&>(r);
        c.cx = x;
        c.cy = y;
        c.radius = 3;
        c.nz = 1;
        break;
    }
    case 2: {
        r.type = kElementArc;
        auto& a = reinterpret_cast<ArcRecord&>(r);
        a.cx = x;
        a.cy = y;
        a.radius = 4;
        a.endAngle = 1.0;
        break;
    }
    case 3: {
        r.type = kElementText;
        auto& t = reinterpret_cast<TextRecord&>(r);
        t.x = x;
        t.y = y;
        t.height = 2.5;
        t.widthRatio = 1;
        std::strcpy(t.font, "ＭＳ ゴシック");
        t.text = "分電盤 L-1";
        break;
    }
    default: {
        r.type = kElementPoint;
        auto& p = reinterpret_cast<PointRecord&>(r);
        p.x = x;
        p.y = y;
        break;
    }
    }
    return r;
}

// Mixed elements; every tenth one is a group with three line members. False when the engine
// refuses one.
bool Fill(EngineDbRecord* db, int count)
{
    int appended = 0;
    for (int i = 0; appended < count; ++i) {
        if (i % 10 == 9) {
            ElementRecord group;
            std::memset(&group, 0, sizeof group);
            group.type = kElementGroup;
            void* head = ZUriAppendElement(&group, db);
            if (head == nullptr) return false;
            ++appended;
            for (int m = 0; m < 3 && appended < count; ++m, ++appended) {
                ElementRecord member = MakeElement(i * 5);  // lines
                if (ZUriAppendMemberElement(&member, head, db) == nullptr) return false;
            }
            continue;
        }
        ElementRecord r = MakeElement(i);
        if (ZUriAppendElement(&r, db) == nullptr) return false;
        ++appended;
    }
    return true;
}

long long Walk(EngineDbRecord* db)
{
    long long walked = 0;
    ElementRecord out;
    for (void* e = ZUriReadElement(nullptr, 0, &out, db); e != nullptr; e = ZUriReadElement(e, 1, &out, db)) {
        ++walked;
        if (out.type == kElementGroup) {
            for (void* m = ZUriReadFirstMember(e, &out, db); m != nullptr; m = ZUriReadNextMember(m, &out, db))
                ++walked;
        }
    }
    return walked;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD size = GetFileSize(file, nullptr), got = 0;
    bytes.resize(size);
    BOOL ok = size == 0 || ReadFile(file, bytes.data(), size, &got, nullptr);
    CloseHandle(file);
    return ok && got == size;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// One section of a drawing file: its header words and its bytes as stored and expanded.
struct Section {
    uint32_t words[5];  // tag, flags, stored size, expanded size, check sum
    std::vector<uint8_t> stored;
    std::vector<uint8_t> raw;
};

// The sections of a file the engine wrote (only the container is read here: what the sections
// hold is the engine's business).
bool SplitSections(const std::vector<uint8_t>& file, std::vector<Section>& sections)
{
    sections.clear();
    size_t at = format::kHeaderSize;
    while (at + format::kSectionHeaderSize <= file.size()) {
        Section s;
        std::memcpy(s.words, &file[at], sizeof s.words);
        at += format::kSectionHeaderSize;
        if (s.words[2] > file.size() - at) return false;
        s.stored.assign(file.begin() + at, file.begin() + at + s.words[2]);
        at += s.words[2];
        if ((s.words[1] & format::kSectionCompressed) != 0) {
            s.raw.resize(s.words[3]);
            uLongf got = s.words[3];
            if (uncompress(s.raw.data(), &got, s.stored.data(), static_cast<uLong>(s.stored.size())) != Z_OK) return false;
        }
        sections.push_back(std::move(s));
    }
    return !sections.empty();
}

// The reference: zlib alone on the same bytes. Its buffers are kept from round to round, as the
// engine keeps the memory of the drawings it let go.
class Reference {
public:
    // The same section bytes packed at the engine's level into one buffer in memory, written to
    // the file at once. A negative time on failure.
    Time Save(const std::vector<Section>& sections, const std::string& path)
    {
        const Time failed = {-1, -1};
        const Stopwatch watch;
        m_file.assign(format::kHeaderSize, 0);
        for (const Section& s : sections) {
            const uint8_t* words = reinterpret_cast<const uint8_t*>(s.words);
            m_file.insert(m_file.end(), words, words + sizeof s.words);
            if ((s.words[1] & format::kSectionCompressed) == 0) {
                m_file.insert(m_file.end(), s.stored.begin(), s.stored.end());
                continue;
            }
            uLongf size = compressBound(static_cast<uLong>(s.raw.size()));
            if (m_packed.size() < size) m_packed.resize(size);
            if (compress2(m_packed.data(), &size, s.raw.data(), static_cast<uLong>(s.raw.size()),
                          format::kCompressionLevel) != Z_OK)
                return failed;
            m_file.insert(m_file.end(), m_packed.begin(), m_packed.begin() + size);
        }
        if (!WriteFileBytes(path, m_file)) return failed;
        return watch.Elapsed();
    }

    // The file read at once and every packed section unpacked in memory.
    Time Load(const std::string& path)
    {
        const Time failed = {-1, -1};
        const Stopwatch watch;
        if (!ReadFileBytes(path, m_file)) return failed;
        size_t at = format::kHeaderSize;
        while (at + format::kSectionHeaderSize <= m_file.size()) {
            uint32_t words[5];
            std::memcpy(words, &m_file[at], sizeof words);
            at += format::kSectionHeaderSize;
            if (words[2] > m_file.size() - at) return failed;
            if ((words[1] & format::kSectionCompressed) != 0) {
                if (m_raw.size() < words[3] + 1u) m_raw.resize(words[3] + 1u);
                uLongf got = words[3];
                if (uncompress(m_raw.data(), &got, &m_file[at], words[2]) != Z_OK) return failed;
            }
            at += words[2];
        }
        return watch.Elapsed();
    }

private:
    std::vector<uint8_t> m_file, m_packed, m_raw;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Round {
    Time append, walk, save, referenceSave, load, referenceLoad;
};

// The median of one figure of every round.
double MedianOf(const std::vector<Round>& rounds, Time Round::*work, double Time::*clock)
{
    std::vector<double> values;
    for (const Round& r : rounds) values.push_back(r.*work.*clock);
    return Median(values);
}

// The median of the rounds' ratios of one figure to another.
double MedianRatio(const std::vector<Round>& rounds, Time Round::*work, Time Round::*base, double Time::*clock)
{
    std::vector<double> values;
    for (const Round& r : rounds) values.push_back(r.*base.*clock > 0 ? r.*work.*clock / (r.*base.*clock) : 0);
    return Median(values);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!benchmark::BindEngine()) return 2;
    const int count = benchmark::CountArgument(argc, argv, 100000);
    const int rounds = argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : 5;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string drawing = std::string(temp) + "engine-benchmark.tcf";
    const std::string reference = std::string(temp) + "engine-benchmark-reference.tcf";

    std::printf("%d elements (members included), %d rounds, zlib level %d\n", count, rounds, format::kCompressionLevel);
    std::vector<Round> all;
    Reference zlibAlone;
    long long fileBytes = 0;
    int failures = 0;
    for (int round = 1; round <= rounds; ++round) {
        Round r = {};
        EngineDbRecord db;
        std::memset(&db, 0, sizeof db);
        if (!ZUriCreateDB(&db)) return 3;
        Stopwatch watch;
        if (!Fill(&db, count)) return 4;
        r.append = watch.Elapsed();

        watch = Stopwatch();
        const long long walked = Walk(&db);
        r.walk = watch.Elapsed();

        uint32_t flags = 0;
        watch = Stopwatch();
        const int saved = ZUriSaveFileOfCWX(drawing.c_str(), &db, &flags);
        r.save = watch.Elapsed();

        std::vector<uint8_t> file;
        std::vector<Section> sections;
        if (saved != 1 || !ReadFileBytes(drawing, file) || !SplitSections(file, sections)) {
            std::fprintf(stderr, "round %d: the save failed (flags 0x%x)\n", round, flags);
            return 1;
        }
        fileBytes = static_cast<long long>(file.size());
        r.referenceSave = zlibAlone.Save(sections, reference);

        EngineDbRecord loaded;
        std::memset(&loaded, 0, sizeof loaded);
        ZUriCreateDB(&loaded);
        flags = 0;
        watch = Stopwatch();
        const int load = ZUriLoadFileOfCWX(drawing.c_str(), &loaded, &flags);
        r.load = watch.Elapsed();
        r.referenceLoad = zlibAlone.Load(drawing);

        const bool same = load == 1 && flags == 0 && ZUriGetElmNum(&loaded) == ZUriGetElmNum(&db) &&
                          Walk(&loaded) == walked && walked == count;
        if (!same || r.referenceSave.wall < 0 || r.referenceLoad.wall < 0) ++failures;
        std::printf("round %d: append %.3f s, walk %.3f s, save %.3f s (reference %.3f s), load %.3f s (reference "
                    "%.3f s)%s\n",
                    round, r.append.wall, r.walk.wall, r.save.wall, r.referenceSave.wall, r.load.wall,
                    r.referenceLoad.wall, same ? "" : ", LOADED DRAWING DIFFERS");
        all.push_back(r);
        ZUriDeleteDB(&loaded);
        ZUriDeleteDB(&db);
    }
    std::printf("median of %d rounds, elapsed seconds (processor seconds of this thread):\n", rounds);
    auto print = [&all](const char* name, Time Round::*work) {
        std::printf("  %-6s  %.3f s (%.3f s)", name, MedianOf(all, work, &Time::wall), MedianOf(all, work, &Time::cpu));
    };
    print("append", &Round::append);
    std::printf("\n");
    print("walk", &Round::walk);
    std::printf("\n");
    print("save", &Round::save);
    std::printf(", reference %.3f s (%.3f s), ratio %.2f (%.2f), file of %lld bytes\n",
                MedianOf(all, &Round::referenceSave, &Time::wall), MedianOf(all, &Round::referenceSave, &Time::cpu),
                MedianRatio(all, &Round::save, &Round::referenceSave, &Time::wall),
                MedianRatio(all, &Round::save, &Round::referenceSave, &Time::cpu), fileBytes);
    print("load", &Round::load);
    std::printf(", reference %.3f s (%.3f s), ratio %.2f (%.2f)\n", MedianOf(all, &Round::referenceLoad, &Time::wall),
                MedianOf(all, &Round::referenceLoad, &Time::cpu),
                MedianRatio(all, &Round::load, &Round::referenceLoad, &Time::wall),
                MedianRatio(all, &Round::load, &Round::referenceLoad, &Time::cpu));

    DeleteFileA(drawing.c_str());
    DeleteFileA(reference.c_str());
    return failures == 0 ? 0 : 1;
}
