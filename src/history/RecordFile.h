// The record file (".qd"): one complete record set with its parameter block, written and read
// byte for byte.
//
// Layout (all integers little-endian, doubles IEEE 754 binary64 little-endian; N rows, C channels
// where C is the channelCount byte of the parameter block, B breakpoints):
//   0         228      the record set's parameter block, byte for byte
//   228       4        N, signed 32-bit
//   232       8N       row times, signed 64-bit seconds since 1970 UTC
//   232+8N    C x (44 + 8N) channel blocks in channel order:
//                        maxValue, minValue, avgValue, displayUpper, displayLower (5 doubles),
//                        validCount (signed 32-bit), then N samples (doubles, -1000.0 = ERR)
//   then      4        B, signed 32-bit
//   then      4B       breakpoint row indices, signed 32-bit, in list order
// Total: 228 + 4 + 8N + C(44 + 8N) + 4 + 4B bytes. There is no signature or checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "device/DeviceParameterBlock.h"
#include "history/AtomicFileWriter.h"
#include "history/ByteSink.h"
#include "history/HistoryStore.h"

namespace durarodi {

inline constexpr const char* kRecordFileExtension = "qd";
inline constexpr const char* kRecordFileFilter = "数据记录文件(*.qd)|*.qd|所有文件(*.*)|*.*||";
inline constexpr const char* kWrongExtensionText = "请选择扩展名为qd的文件";
inline constexpr const char* kWrongExtensionCaption = "提示";
inline constexpr const char* kOpenFileFailedText = "打开文件失败";
inline constexpr const char* kDamagedFileText = "文件已损坏或格式不正确";
inline constexpr const char* kNoMemoryText = "内存不足，无法打开文件";

inline constexpr size_t kRecordHeadSize = 228;
inline constexpr size_t kChannelBlockHeadSize = 44;

// The extension of a path's file name: what follows its last '.', "" when there is none.
std::string fileExtension(const std::string& path);
// The open rule: the extension must be exactly "qd" (case matters).
bool hasRecordFileExtension(const std::string& path);
// The save rule: ".qd" is appended unless the extension is exactly "qd" (abc.QD -> abc.QD.qd).
std::string recordFileSavePath(const std::string& path);

// Size in bytes of a record file with the given counts.
uint64_t recordFileSize(int64_t rows, int64_t channels, int64_t breakpoints);

enum class OpenStatus {
    Opened = 0,
    WrongExtension,  // "请选择扩展名为qd的文件", caption "提示"
    OpenFailed,      // the file cannot be opened or read
    Damaged,         // lengths that do not fit the file, more than 8 channels, trailing bytes
    NoMemory,        // the rows cannot be allocated
};

// The message box text of a failed open (empty for Opened).
const char* openStatusText(OpenStatus status);

// True when the store can be written as a record file of these parameters: as many channels as
// the block's channelCount, and times and samples for every row.
bool recordSetWritable(const HistoryStore& store, const DeviceParameterBlock& params);

// Writes the whole record set (all rows, not the view window) to a sink. False when the record
// set is not writable or the sink failed. The caller keeps writers of the store away (no worker).
bool writeRecordFile(ByteSink& sink, const HistoryStore& store, const DeviceParameterBlock& params);

// Saves to exactly `path` (apply recordFileSavePath first) through AtomicFileWriter: on any
// failure the previous file is untouched and nothing is left beside it. An unwritable record set
// gives WriteFailed and creates nothing. `control` (optional) can stop the save and receives the
// system's reason for a failure.
SaveStatus saveRecordFile(const std::string& path, const HistoryStore& store,
                          const DeviceParameterBlock& params, SaveControl* control = nullptr);

// Opens a record file: checks the extension, then every length against the file's size before
// anything is allocated or read, reads into a fresh record set, and only on success replaces the
// store's record set, its parameter block included (HistoryStore::adoptRecordSet: view window
// all rows, chart settings kept), and `params`. On any failure both are untouched. Statistics, display limits and breakpoints
// are taken as stored; channel numbers, types, units, limits and colours come from the block.
// The store is replaced under storeLock, but the data-list filler reads without it: the caller
// stops the worker first.
OpenStatus openRecordFile(const std::string& path, HistoryStore& store,
                          DeviceParameterBlock& params);

// The same checks and reading for a file image in memory (no extension check).
OpenStatus readRecordBytes(const uint8_t* data, size_t size, HistoryStore& store,
                           DeviceParameterBlock& params);

}  // namespace durarodi
