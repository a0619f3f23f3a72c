// Record file writer and reader: little-endian fields, every length checked before it is used.
#include "history/RecordFile.h"


#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#include "history/DebugSink.h"
#include "platform/InputFile.h"
#include "platform/MachineMemory.h"

namespace durarodi {
namespace {

// Writes a record set as a little-endian byte image and reads one back from a file or a memory
// buffer. Both paths meet in readRecord through the Source interface, which bounds every read by
// the known size. readRecord checks every length against that size before allocating. It then
// builds a fresh HistoryStore and hands it to the caller's store only at the end. writeRecordFile
// emits the same layout in the same order, field by field, so recordFileSize and readRecord's size
// check agree with what it writes.
constexpr bool kHostIsLittleEndian = std::endian::native == std::endian::little;
// The row count N sits right after the raw parameter block, and the row times follow its 4 bytes.
constexpr size_t kRowCountOffset = kRecordHeadSize;   // N
constexpr size_t kTimesOffset = kRecordHeadSize + 4;  // first row time
// On big-endian hosts, arrays are converted through a buffer of at most this many values, so
// memory stays bounded for any row count.
constexpr size_t kChunkValues = 64 * 1024;            // values per conversion chunk

// The head is read and written as raw bytes, so the struct must be exactly the 228 bytes the
// layout reserves.
static_assert(sizeof(DeviceParameterBlock) == kRecordHeadSize);
// Doubles are stored as their raw 8 bytes, which only matches the file's binary64 format under
// these conditions.
static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);

// Reverses the object's bytes through a buffer, so it works for doubles as well as integers
// without aliasing the value.
template <typename T>
T byteSwapped(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    std::reverse(bytes, bytes + sizeof(T));
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// Turns values just read from the file into host order, in place.
template <typename T>
void fromLittleEndian(T* values, size_t count) {
    // On a little-endian host the file bytes are already in host order, and the loop is compiled
    // away.
    if constexpr (!kHostIsLittleEndian) {
        for (size_t i = 0; i < count; ++i)
            values[i] = byteSwapped(values[i]);
    } else {
        (void)values;
        (void)count;
    }
}

// memcpy avoids unaligned loads, since the byte pointer may point anywhere in a buffer.
template <typename T>
T loadLittleEndian(const uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return kHostIsLittleEndian ? value : byteSwapped(value);
}

template <typename T>
void storeLittleEndian(uint8_t* bytes, T value) {
    if constexpr (!kHostIsLittleEndian)
        value = byteSwapped(value);
    std::memcpy(bytes, &value, sizeof(T));
}

// Writes an array little-endian: straight from memory on a little-endian host, else through a
// converting chunk.
template <typename Stored, typename T>
bool writeArray(ByteSink& sink, const T* values, size_t count) {
    static_assert(sizeof(Stored) == sizeof(T));
    // Fast path: the array's memory already is the file format, so it goes out in one write. A
    // zero count never calls the sink, so an empty vector's data pointer is never used.
    if constexpr (kHostIsLittleEndian && std::is_same_v<Stored, T>) {
        return count == 0 || sink.write(values, count * sizeof(T));
    } else {
        // Example: 100000 doubles go out as chunks of 65536 and 34464 values, reusing one 512 KiB
        // buffer.
        std::vector<uint8_t> chunk(std::min(count, kChunkValues) * sizeof(T));
        for (size_t done = 0; done < count;) {
            const size_t n = std::min(count - done, kChunkValues);
            for (size_t i = 0; i < n; ++i)
                storeLittleEndian(chunk.data() + i * sizeof(T),
                                  static_cast<Stored>(values[done + i]));
            if (!sink.write(chunk.data(), n * sizeof(T)))
                return false;
            done += n;
        }
        return true;
    }
}

// Random access to the bytes of a file or of a memory image.
class Source {
public:
    virtual ~Source() = default;
    virtual uint64_t size() const = 0;
    virtual bool readAt(uint64_t offset, void* destination, size_t count) = 0;
};

class MemorySource : public Source {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint64_t size() const override { return size_; }
    bool readAt(uint64_t offset, void* destination, size_t count) override {
        // Checking offset first and then comparing count with size_ - offset avoids computing
        // offset + count, which could wrap. A zero-byte read at offset == size_ succeeds without
        // touching the destination.
        if (offset > size_ || count > size_ - offset)
            return false;
        if (count > 0)
            std::memcpy(destination, data_ + offset, count);
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
};

class FileSource : public Source {
public:
    FileSource(InputFile& file, uint64_t size) : file_(file), size_(size) {}
    uint64_t size() const override { return size_; }
    bool readAt(uint64_t offset, void* destination, size_t count) override {
        // The same bounds check as MemorySource, against the size taken when the file was
        // inspected, so no read goes past it.
        if (offset > size_ || count > size_ - offset)
            return false;
        // Large reads go straight into the row arrays.
        return file_.readAt(offset, destination, count);
    }

private:
    InputFile& file_;
    uint64_t size_;
};

template <typename T>
bool readArray(Source& source, uint64_t offset, std::vector<T>& values) {
    // The caller sizes the vector first; the bytes land directly in its storage and are then
    // turned into host order in place.
    if (!source.readAt(offset, values.data(), values.size() * sizeof(T)))
        return false;
    fromLittleEndian(values.data(), values.size());
    return true;
}

OpenStatus readRecord(Source& source, HistoryStore& store, DeviceParameterBlock& params) {
    const uint64_t fileSize = source.size();
    // A file too short to hold the head and N is Damaged before anything is read.
    if (fileSize < kTimesOffset)
        return OpenStatus::Damaged;
    DeviceParameterBlock head{};
    uint8_t word[4];
    // A failed read is OpenFailed, while a length that does not fit is Damaged; the two are kept
    // apart all through.
    if (!source.readAt(0, &head, kRecordHeadSize) || !source.readAt(kRowCountOffset, word, 4))
        return OpenStatus::OpenFailed;
    const auto rows = loadLittleEndian<int32_t>(word);
    const int channelCount = head.channelCount;
    // channelCount comes from the head and is trusted only up to kMaxChannels. It also bounds the
    // channelList entries checked next.
    if (rows < 0 || channelCount > kMaxChannels)
        return OpenStatus::Damaged;
    for (int j = 0; j < channelCount; ++j) {
        if (head.channelList[j] >= kMaxChannels)
            return OpenStatus::Damaged;
    }
    const auto n = static_cast<uint64_t>(rows);
    const uint64_t channelBlock = kChannelBlockHeadSize + 8 * n;
    // Example: N = 2, C = 1 gives channel blocks of 44 + 16 = 60 bytes and the breakpoint count at
    // 232 + 16 + 60 = 308.
    const uint64_t breakpointCountOffset = kTimesOffset + 8 * n + channelCount * channelBlock;
    if (breakpointCountOffset + 4 > fileSize)
        return OpenStatus::Damaged;  // ends before the breakpoint count
    if (!source.readAt(breakpointCountOffset, word, 4))
        return OpenStatus::OpenFailed;
    const auto breakpointCount = loadLittleEndian<int32_t>(word);
    // Equality, not a minimum: in the example above with B = 0, the file must be exactly 312
    // bytes, so trailing bytes are Damaged as well.
    if (breakpointCount < 0 ||
        breakpointCountOffset + 4 + 4 * static_cast<uint64_t>(breakpointCount) != fileSize) {
        return OpenStatus::Damaged;  // ends early, or carries bytes the writer never writes
    }

    // Every length is known to fit the file: the arrays below are no larger than its data. A
    // (sparse) file whose arrays could never fit in this machine is refused before a byte of
    // them is read, rather than after reading until the allocation fails.
    const uint64_t arrayBytes = 8 * n * (1 + static_cast<uint64_t>(channelCount)) +
                                4 * static_cast<uint64_t>(breakpointCount);
    // A result of 0 skips this check; the allocations below can then still fail with bad_alloc.
    const uint64_t machine = machineMemoryBytes();
    if (machine != 0 && arrayBytes > machine)
        return OpenStatus::NoMemory;
    // Everything is read into this local store. The caller's store and params change only after
    // every read has succeeded, so each early return leaves them as they were.
    HistoryStore fresh;
    try {
        fresh.loadChannels(head);
        fresh.sampleTimes.resize(n);
        if (!readArray(source, kTimesOffset, fresh.sampleTimes))
            return OpenStatus::OpenFailed;
        uint64_t offset = kTimesOffset + 8 * n;
        // Channel blocks are read in the order loadChannels put fresh.channels, each one
        // channelBlock bytes after the last.
        for (ChannelRecord& channel : fresh.channels) {
            uint8_t blockHead[kChannelBlockHeadSize];
            if (!source.readAt(offset, blockHead, sizeof blockHead))
                return OpenStatus::OpenFailed;
            // The block head's fields sit at 0, 8, 16, 24 and 32 (doubles) and 40 (int32), 44
            // bytes in all, in the same order the writer stores them.
            channel.maxValue = loadLittleEndian<double>(blockHead);
            channel.minValue = loadLittleEndian<double>(blockHead + 8);
            channel.avgValue = loadLittleEndian<double>(blockHead + 16);
            channel.displayUpper = loadLittleEndian<double>(blockHead + 24);
            channel.displayLower = loadLittleEndian<double>(blockHead + 32);
            channel.validCount = loadLittleEndian<int32_t>(blockHead + 40);
            channel.samples.resize(n);
            if (!readArray(source, offset + kChannelBlockHeadSize, channel.samples))
                return OpenStatus::OpenFailed;
            offset += channelBlock;
        }
        std::vector<int32_t> indices(static_cast<size_t>(breakpointCount));
        if (!readArray(source, breakpointCountOffset + 4, indices))
            return OpenStatus::OpenFailed;
        fresh.breakpoints.reserve(indices.size());
        for (const int32_t index : indices) {
            fresh.addBreakpoint(index);
            char text[48];
            std::snprintf(text, sizeof text, "断点序号：%d\r\n", index);
            writeDebugText(text);
        }
        fresh.sampleCount = rows;
        fresh.params = head;
    } catch (const std::bad_alloc&) {
        return OpenStatus::NoMemory;
    }
    // Only now is the caller's record set replaced; params is assigned after it from the same
    // head.
    store.adoptRecordSet(fresh);
    params = head;
    return OpenStatus::Opened;
}

}  // namespace

// Only '/' separates directories. "dir.v2/file" gives "" because the last dot lies before the
// name, "a.tar.qd" gives "qd", and "name." gives "".
std::string fileExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart)
        return {};
    return path.substr(dot + 1);
}

bool hasRecordFileExtension(const std::string& path) {
    return fileExtension(path) == kRecordFileExtension;
}

std::string recordFileSavePath(const std::string& path) {
    return hasRecordFileExtension(path) ? path : path + "." + kRecordFileExtension;
}

// The same arithmetic as readRecord's exact-size check: 2 rows, 1 channel and 0 breakpoints give
// 228 + 4 + 16 + 60 + 4 = 312.
uint64_t recordFileSize(int64_t rows, int64_t channels, int64_t breakpoints) {
    const auto n = static_cast<uint64_t>(rows);
    return kRecordHeadSize + 4 + 8 * n + static_cast<uint64_t>(channels) * (44 + 8 * n) + 4 +
           4 * static_cast<uint64_t>(breakpoints);
}

const char* openStatusText(OpenStatus status) {
    switch (status) {
        case OpenStatus::Opened:
            return "";
        case OpenStatus::WrongExtension:
            return kWrongExtensionText;
        case OpenStatus::OpenFailed:
            return kOpenFileFailedText;
        case OpenStatus::Damaged:
            return kDamagedFileText;
        case OpenStatus::NoMemory:
            return kNoMemoryText;
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

bool recordSetWritable(const HistoryStore& store, const DeviceParameterBlock& params) {
    // Both the vector's size and channelCount must equal the block's count, because the reader
    // derives the number of channel blocks from the block alone.
    if (store.sampleCount < 0 || store.channels.size() != params.channelCount ||
        store.channelCount != params.channelCount) {
        return false;
    }
    const auto rows = static_cast<size_t>(store.sampleCount);
    // Longer arrays are allowed; only the first sampleCount entries of times and samples are
    // written.
    if (store.sampleTimes.size() < rows)
        return false;
    return std::all_of(store.channels.begin(), store.channels.end(),
                       [rows](const ChannelRecord& c) { return c.samples.size() >= rows; });
}

bool writeRecordFile(ByteSink& sink, const HistoryStore& store,
                     const DeviceParameterBlock& params) {
    if (!recordSetWritable(store, params))
        return false;
    const auto rows = static_cast<size_t>(store.sampleCount);
    uint8_t word[4];
    storeLittleEndian<int32_t>(word, store.sampleCount);
    // The parameter block goes out as raw bytes, matching readRecord's raw read of the head.
    if (!sink.write(&params, kRecordHeadSize) || !sink.write(word, 4) ||
        !writeArray<int64_t>(sink, store.sampleTimes.data(), rows)) {
        return false;
    }
    for (const ChannelRecord& channel : store.channels) {
        uint8_t blockHead[kChannelBlockHeadSize];
        storeLittleEndian<double>(blockHead, channel.maxValue);
        storeLittleEndian<double>(blockHead + 8, channel.minValue);
        storeLittleEndian<double>(blockHead + 16, channel.avgValue);
        storeLittleEndian<double>(blockHead + 24, channel.displayUpper);
        storeLittleEndian<double>(blockHead + 32, channel.displayLower);
        storeLittleEndian<int32_t>(blockHead + 40, channel.validCount);
        if (!sink.write(blockHead, sizeof blockHead) ||
            !writeArray<double>(sink, channel.samples.data(), rows)) {
            return false;
        }
    }
    // The breakpoint count is stored as 32 bits, the width the reader expects.
    storeLittleEndian<int32_t>(word, static_cast<int32_t>(store.breakpoints.size()));
    return sink.write(word, 4) &&
           writeArray<int32_t>(sink, store.breakpoints.data(), store.breakpoints.size());
}

SaveStatus saveRecordFile(const std::string& path, const HistoryStore& store,
                          const DeviceParameterBlock& params, SaveControl* control) {
    if (!recordSetWritable(store, params))
        return SaveStatus::WriteFailed;
    AtomicFileWriter writer(path);
    if (control != nullptr)
        writer.setStopFlag(control->stop);
    // CreateFailed remains only when open() fails. A failed write gives WriteFailed without
    // commit(), and otherwise commit() decides the status.
    SaveStatus status = SaveStatus::CreateFailed;
    if (writer.open())
        status = writeRecordFile(writer, store, params) ? writer.commit() : SaveStatus::WriteFailed;
    // The writer's reason is passed back on success and failure alike.
    if (control != nullptr)
        control->reason = writer.reason();
    return status;  // a failed writer leaves nothing behind
}

OpenStatus openRecordFile(const std::string& path, HistoryStore& store,
                          DeviceParameterBlock& params) {
    if (!hasRecordFileExtension(path))
        return OpenStatus::WrongExtension;
    InputFile file;
    if (file.open(path) != 0)
        return OpenStatus::OpenFailed;
    PathInfo info;
    // Only a regular file's size is used; every bounds check in readRecord rests on info.size.
    if (file.inspect(info) != 0 || info.kind != PathKind::Regular)
        return OpenStatus::OpenFailed;  // a directory, device or pipe is no record file
    FileSource source(file, info.size);
    return readRecord(source, store, params);
}

OpenStatus readRecordBytes(const uint8_t* data, size_t size, HistoryStore& store,
                           DeviceParameterBlock& params) {
    // The bytes are read in place, so data must stay valid until the call returns.
    MemorySource source(data, size);
    return readRecord(source, store, params);
}

}  // namespace durarodi
