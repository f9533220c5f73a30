#pragma once

#include <cstdint>

// A 32-bit unsigned counter that keeps only the bitwise complement of its value in memory, so
// the plain amount never sits in the process image. Arithmetic wraps modulo 2^32.
class QMEncryptData {
public:
    QMEncryptData() : word(~0u) {}
    QMEncryptData(unsigned value) : word(~value) {}  // NOLINT: converts like the plain value

    [[nodiscard]] unsigned getValue() const { return ~word; }
    operator unsigned() const { return ~word; }  // NOLINT

    QMEncryptData& operator=(unsigned value) {
        word = ~value;
        return *this;
    }
    // ~(v + n) == ~v - n, so the stored word never holds the plain value.
    QMEncryptData& operator+=(unsigned n) {
        word -= n;
        return *this;
    }
    QMEncryptData& operator-=(unsigned n) {
        word += n;
        return *this;
    }
    QMEncryptData& operator+=(const QMEncryptData& other) { return *this += other.getValue(); }
    QMEncryptData& operator-=(const QMEncryptData& other) { return *this -= other.getValue(); }

    // The stored word itself (for tests of the in-memory form).
    [[nodiscard]] unsigned getStoredWord() const { return word; }

private:
    uint32_t word;
};

// Both return the bitwise complement of their argument.
unsigned encryptData(unsigned value);
unsigned decryptData(unsigned value);
