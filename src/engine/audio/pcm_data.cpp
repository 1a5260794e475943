// Sound as 16-bit samples, and its form on disk: a plain wave file.
#include "engine/audio/pcm_data.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <fstream>
#include <stdexcept>

namespace sitework::engine {
namespace {

// Writes and reads wave files by copying whole header records between memory and bytes. WaveReader
// makes its header and size checks in the constructor and stops at the first sample, so Format and
// ReadSamples only use what it found. Failed checks go through Require, which throws with the
// file's name.
static_assert(std::endian::native == std::endian::little, "wave records are copied as they lie in memory");

using Tag = std::array<char, 4>;
constexpr Tag kRiffTag{'R', 'I', 'F', 'F'};
constexpr Tag kWaveTag{'W', 'A', 'V', 'E'};
constexpr Tag kFormatTag{'f', 'm', 't', ' '};
constexpr Tag kDataTag{'d', 'a', 't', 'a'};
constexpr std::uint16_t kUncompressed = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kHighestSampleRate = 192000;

// `size` counts the bytes after this header, without the padding byte that follows an odd-sized
// chunk.
struct ChunkHeader {
    Tag tag;
    std::uint32_t size;
};

// The fields lie in file order and fill 16 bytes without gaps, so the struct can be copied whole.
// Adding or reordering a field changes the file format.
struct FormatChunk {
    std::uint16_t encoding;
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::uint32_t bytesPerSecond;
    std::uint16_t bytesPerFrame;
    std::uint16_t bitsPerSample;

    bool IsSupported() const {
        return encoding == kUncompressed && bitsPerSample == kBitsPerSample && (channels == 1 || channels == 2) &&
               sampleRate > 0 && sampleRate <= kHighestSampleRate;
    }
};

// Copies raw memory, so a record must be plain data with no padding and no pointers.
template <class Record>
void Append(std::string& bytes, const Record& record) {
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
}

/// Opens a wave file and stands at its first sample.
class WaveReader {
public:
    explicit WaveReader(const std::filesystem::path& file) : file(file), stream(file, std::ios::binary) {
        Require(stream.is_open(), "cannot be opened");
        // The two reads depend on their order: `&&` takes the chunk header first and then the tag
        // behind it. The size in that header is not used.
        Require(Read<ChunkHeader>().tag == kRiffTag && Read<Tag>() == kWaveTag, "is not a wave file");

        // Zeroed, so that a file whose data comes before any format chunk fails IsSupported.
        FormatChunk description{};
        auto chunk = Read<ChunkHeader>();
        // Chunks of other kinds are skipped. A file with no data chunk runs out of bytes, and Read
        // throws.
        for (; chunk.tag != kDataTag; chunk = Read<ChunkHeader>()) {
            // Chunks start at even offsets, so one of 5 bytes takes up 6. The end is worked out
            // before the format is read, because a format chunk may be longer than the 16 bytes
            // taken from it.
            const std::streamoff next = Offset() + chunk.size + chunk.size % 2;
            if (chunk.tag == kFormatTag) {
                description = Read<FormatChunk>();
            }
            stream.seekg(next);
        }
        Require(description.IsSupported(), "is not 16-bit mono or stereo sound");
        // Comparing with the real file size keeps a false chunk size from making ReadSamples
        // allocate far more than the file holds.
        Require(static_cast<std::uintmax_t>(Offset() + chunk.size) <= file_size(file), "is cut short");

        format.sampleRate = static_cast<int>(description.sampleRate);
        format.channels = description.channels;
        // 4000 bytes of stereo make 4000 / (2 * 2) = 1000 frames. IsSupported has already ruled
        // out zero channels.
        format.frames = static_cast<int>(chunk.size / (description.channels * sizeof(std::int16_t)));
        Require(format.frames > 0, "holds no samples");
    }

    PcmFormat Format() const { return format; }

    // Reads on from where the constructor stopped, so it works only once for each reader.
    std::vector<std::int16_t> ReadSamples() {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(format.frames) * format.channels);
        ReadBytes(samples.data(), samples.size() * sizeof(std::int16_t));
        return samples;
    }

private:
    std::streamoff Offset() { return stream.tellg(); }

    template <class Record>
    Record Read() {
        Record record{};
        ReadBytes(&record, sizeof record);
        return record;
    }

    void ReadBytes(void* target, std::size_t count) {
        stream.read(static_cast<char*>(target), static_cast<std::streamsize>(count));
        Require(stream.good(), "is cut short");
    }

    void Require(bool condition, std::string_view problem) const {
        if (!condition) {
            throw std::runtime_error(fmt::format("{} {}", file.string(), problem));
        }
    }

    std::filesystem::path file;
    std::ifstream stream;
    PcmFormat format;
};

} // namespace

std::string EncodeWave(const PcmData& data) {
    const auto dataSize = static_cast<std::uint32_t>(data.samples.size() * sizeof(std::int16_t));
    const auto sampleRate = static_cast<std::uint32_t>(data.format.sampleRate);
    const auto channels = static_cast<std::uint16_t>(data.format.channels);
    const auto bytesPerFrame = static_cast<std::uint16_t>(channels * sizeof(std::int16_t));
    // The outer size leaves out its own 8-byte header: 4 for the tag, 16 for two chunk headers and
    // 16 for the format make 36, plus the data.
    constexpr std::uint32_t kOverhead = sizeof(Tag) + 2 * sizeof(ChunkHeader) + sizeof(FormatChunk);

    std::string bytes;
    Append(bytes, ChunkHeader{kRiffTag, kOverhead + dataSize});
    Append(bytes, kWaveTag);
    Append(bytes, ChunkHeader{kFormatTag, sizeof(FormatChunk)});
    Append(bytes,
           FormatChunk{kUncompressed, channels, sampleRate, sampleRate * bytesPerFrame, bytesPerFrame, kBitsPerSample});
    Append(bytes, ChunkHeader{kDataTag, dataSize});
    bytes.append(reinterpret_cast<const char*>(data.samples.data()), dataSize);
    return bytes;
}

// Runs the same checks as ReadWave but leaves the samples unread.
PcmFormat ReadWaveFormat(const std::filesystem::path& file) {
    return WaveReader(file).Format();
}

PcmData ReadWave(const std::filesystem::path& file) {
    WaveReader reader(file);
    return {reader.Format(), reader.ReadSamples()};
}

} // namespace sitework::engine
