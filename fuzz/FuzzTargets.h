#pragma once

#include <cstddef>
#include <cstdint>

// The fuzz targets: each takes any bytes, must neither crash nor trip a sanitizer, and checks a
// property of its own (failing it aborts). Built as libFuzzer programs with FOWLNET_FUZZ=ON;
// their corpora under fuzz/corpus/<name>/ are replayed by the ordinary test suite.
namespace fuzz {

// A property list from the bytes, and every string in it read as frame geometry.
int plistReader(const uint8_t* data, size_t size);
// A settings file holding the bytes, loaded; what loaded writes back and reloads unchanged.
int settingsStore(const uint8_t* data, size_t size);
// The record loaded from a store whose encoded entries are lines of the bytes; a save and a
// reload give the same record.
int recordValues(const uint8_t* data, size_t size);
// The bytes as a remote configuration document applied to fresh records: refused documents
// change nothing, lists keep their cap, a version in review offers nothing, pictures stay in
// their folder.
int configDocument(const uint8_t* data, size_t size);

// Aborts with the message when a property does not hold.
void check(bool holds, const char* what);

}  // namespace fuzz
