/*
 * Computes Reed-Solomon check symbols over a binary extension field. InitGaloisField builds the
 * log and antilog tables, and InitCode builds the generator polynomial from them. Encode or
 * EncodeInts then divide a message by that generator in a shift register. Each step needs the ones
 * before it, and a coder that is not ready leaves checks untouched.
 */
#include "symbols2d/ReedSolomon.h"

#include <cstddef>

bool ReedSolomon::InitGaloisField(int primePolynomial)
{
    int m = 0;
    // m is the position of the top set bit, so 0x11D gives m = 8, a field of 256 elements and mask
    // 255.
    for (unsigned int p = static_cast<unsigned int>(primePolynomial); p > 1; p >>= 1)
        ++m;
    if (primePolynomial <= 0 || m < 1 || m >= 32)
        return false;
    // Larger fields than 2^24 would need gigabytes of tables; no symbology comes near them.
    if (m > 24)
        return false;

    const int size = 1 << m;
    m_fieldMask = size - 1;
    m_logTable.assign(size, 0);
    m_antilogTable.assign(size - 1, 0);
    int p = 1;
    // Antilog entries are successive powers of alpha: each step doubles p and, when bit m becomes
    // set, reduces it by the polynomial. The log table is the inverse map.
    for (int j = 0; j < size - 1; ++j) {
        m_antilogTable[j] = p;
        m_logTable[p] = j;
        p <<= 1;
        if (p & size)
            p ^= primePolynomial;
    }
    return true;
}

bool ReedSolomon::InitCode(int checkCount, int firstRootIndex)
{
    if (checkCount <= 0 || m_antilogTable.empty())
        return false;

    // Multiplies the generator by (x + alpha^r) once per root, lowest coefficient at index 0.
    std::vector<int>& g = m_generator;
    g.assign(checkCount + 1, 0);
    g[0] = 1;
    // The first root index is reduced into 0 .. mask - 1, negative indexes included, so exponent
    // sums stay inside the table.
    int r = firstRootIndex % m_fieldMask;
    if (r < 0)
        r += m_fieldMask;
    for (int i = 1; i <= checkCount; ++i) {
        g[i] = 1;
        // Multiplying by (x + alpha^r) in place, each coefficient becomes itself times alpha^r
        // plus the one below. Going from high to low keeps g[k - 1] at its old value. With one
        // check and root alpha^0 the result is x + 1.
        for (int k = i - 1; k > 0; --k) {
            if (g[k] != 0)
                g[k] = m_antilogTable[(m_logTable[g[k]] + r) % m_fieldMask];
            g[k] ^= g[k - 1];
        }
        g[0] = m_antilogTable[(m_logTable[g[0]] + r) % m_fieldMask];
        r = (r + 1) % m_fieldMask;
    }

    // Logs of the coefficients, with -1 for a zero one, let Divide multiply by adding logs.
    m_generatorLog.resize(g.size());
    for (std::size_t k = 0; k < g.size(); ++k)
        m_generatorLog[k] = g[k] != 0 ? m_logTable[g[k]] : -1;
    m_checkCount = checkCount;
    return true;
}

bool ReedSolomon::IsReady() const
{
    return m_checkCount > 0 && !m_generator.empty() && !m_logTable.empty() && !m_antilogTable.empty();
}

// Shift-register division of the message by the generator; the register ends as the remainder.
template <typename Symbol> void ReedSolomon::Divide(int length, const Symbol* data, Symbol* checks) const
{
    const int n = m_checkCount;
    for (int k = 0; k < n; ++k)
        checks[k] = 0;
    for (int i = 0; i < length; ++i) {
        // The feedback is the highest register cell plus the next message symbol; a zero feedback
        // only shifts the register.
        const int f = (checks[n - 1] ^ data[i]) & m_fieldMask;
        if (f == 0) {
            for (int k = n - 1; k > 0; --k)
                checks[k] = checks[k - 1];
            checks[0] = 0;
            continue;
        }
        const int logF = m_logTable[f];
        for (int k = n - 1; k > 0; --k) {
            const int gk = m_generatorLog[k];
            // Each cell takes the cell below plus feedback times g[k]. The top coefficient, 1, is
            // not used, as the feedback itself leaves the register.
            const int product = gk < 0 ? 0 : m_antilogTable[(logF + gk) % m_fieldMask];
            checks[k] = static_cast<Symbol>(checks[k - 1] ^ product);
        }
        const int g0 = m_generatorLog[0];
        checks[0] = static_cast<Symbol>(g0 < 0 ? 0 : m_antilogTable[(logF + g0) % m_fieldMask]);
    }
}

void ReedSolomon::Encode(int length, const unsigned char* data, unsigned char* checks) const
{
    if (IsReady())
        Divide(length, data, checks);
}

void ReedSolomon::EncodeInts(int length, const int* data, int* checks) const
{
    if (IsReady())
        Divide(length, data, checks);
}

void DeleteReedSolomon(ReedSolomon** holder)
{
    if (holder == nullptr || *holder == nullptr)
        return;
    delete *holder;
    *holder = nullptr;
}
