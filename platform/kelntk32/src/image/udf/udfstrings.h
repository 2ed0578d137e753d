#pragma once
// Texts as UDF records them: OSTA compressed Unicode (a compression id, 8 for
// characters up to U+00FF one byte each, 16 for UTF-16 big-endian), the
// fixed-size dstring fields, character set specifications and entity
// identifiers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace keln::tk::image::udf {

// The largest file identifier: its length field is one byte.
constexpr size_t kMaxNameBytes = 255;

// Why a file name cannot be recorded.
enum class NameProblem { None, Empty, NotUtf8, Forbidden, TooLong };

// Encodes a file name in compressed Unicode, in the 8-bit form when every
// character allows it. Refuses an empty name, "." and "..", text that is not
// UTF-8, the characters NUL, '/', U+FEFF and U+FFFE, and a result longer than
// kMaxNameBytes.
NameProblem encodeName(const std::string& utf8, std::vector<uint8_t>& out);

// Encodes free text (volume and file set identifiers) for a field that holds
// at most `maxBytes`, compression id included: cut at a character boundary,
// bytes that are not UTF-8 and characters a name may not hold become '_'.
// Empty text gives no bytes at all.
std::vector<uint8_t> encodeText(const std::string& utf8, size_t maxBytes);

// Decodes compressed Unicode to UTF-8. Unknown compression ids, odd lengths
// and unpaired surrogates give U+FFFD, never a read past `size`.
std::string decodeText(const uint8_t* data, size_t size);

// A dstring field of `fieldSize` bytes: the text, zeros, and its length in
// the last byte.
void putDstring(uint8_t* field, size_t fieldSize, const std::string& utf8);
std::string getDstring(const uint8_t* field, size_t fieldSize);

// The character set specification of every UDF text: CS0, "OSTA Compressed
// Unicode".
void putCharspec(uint8_t* field);

// Entity identifiers (32 bytes: flags, 23 identifier bytes, 8 suffix bytes).
// The domain identifier "*OSTA UDF Compliant" with the revision.
void putDomainId(uint8_t* field, uint16_t revision);
// An identifier defined by UDF ("*UDF LV Info") with the revision and the
// operating system that wrote it.
void putUdfId(uint8_t* field, const char* identifier, uint16_t revision);
// This implementation, with the operating system that wrote it.
void putImplementationId(uint8_t* field);
// An identifier with an empty suffix ("+NSR02"), or free ASCII text cut to
// 23 bytes (other bytes become '_').
void putPlainId(uint8_t* field, const std::string& identifier);

}  // namespace keln::tk::image::udf
