#pragma once

#include <vector>

// Reed-Solomon check symbols over GF(2^m), m from 2 to 12 in this program (QR Code, Data Matrix, Aztec
// Code). A coder serves one code: initialise the field, then the code, then encode any number of
// messages. A coder that is not (fully) initialised encodes nothing.
class ReedSolomon
{
  public:
    // Builds the log and antilog tables of GF(2^m), m = bit count of the polynomial less one.
    // False (tables left absent) when m is below 1 or 32 or more.
    bool InitGaloisField(int primePolynomial);
    // Builds the generator of checkCount check symbols with the roots alpha^firstRootIndex,
    // alpha^(firstRootIndex + 1), ...; false when checkCount < 1 or the field is not initialised.
    bool InitCode(int checkCount, int firstRootIndex);
    // Writes the checkCount check symbols of data[0 .. length) into checks, in reverse: checks[n - 1]
    // is the first symbol to append after the data, checks[0] the last.
    void Encode(int length, const unsigned char* data, unsigned char* checks) const;
    // The same for symbols wider than a byte (field elements, 0 .. 2^m - 1).
    void EncodeInts(int length, const int* data, int* checks) const;

    // Field and code, for callers that check their coder; empty while not initialised.
    const std::vector<int>& GetAntilogTable() const { return m_antilogTable; }
    const std::vector<int>& GetGenerator() const { return m_generator; }
    int GetFieldMask() const { return m_fieldMask; }
    int GetCheckCount() const { return m_checkCount; }

  private:
    bool IsReady() const;
    template <typename Symbol> void Divide(int length, const Symbol* data, Symbol* checks) const;

    std::vector<int> m_logTable;     // m_logTable[alpha^j] = j; the entry for 0 is never read
    std::vector<int> m_antilogTable; // m_antilogTable[j] = alpha^j, 0 <= j < 2^m - 1
    std::vector<int> m_generator;    // coefficient of x^k at index k; index n holds 1
    std::vector<int> m_generatorLog; // log of each generator coefficient (-1 for 0), for Encode
    int m_fieldMask = 0;             // 2^m - 1: exponent sums are taken modulo this
    int m_checkCount = 0;
};

// Frees a heap coder and sets the holder to null; does nothing when it is already null.
void DeleteReedSolomon(ReedSolomon** holder);
