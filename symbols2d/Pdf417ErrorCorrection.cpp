#include "symbols2d/Pdf417.h"

namespace
{

constexpr int Modulus = 929; // the prime of the codeword field GF(929)
constexpr int Generator = 3; // a primitive element of GF(929)

// Coefficients g0 ... g(k-1) of the generator polynomial (x - 3)(x - 3^2) ... (x - 3^k), x^k having 1.
std::vector<int> GeneratorCoefficients(int checkCount)
{
    std::vector<int> g(checkCount + 1, 0);
    g[0] = 1;
    int root = 1;
    for (int i = 1; i <= checkCount; ++i) {
        root = root * Generator % Modulus;
        // Multiply by (x - root): g[j] = g[j - 1] - root * g[j].
        for (int j = i; j >= 1; --j)
            g[j] = (g[j - 1] + Modulus - root * g[j] % Modulus) % Modulus;
        g[0] = (Modulus - root * g[0] % Modulus) % Modulus;
    }
    g.pop_back();
    return g;
}

} // namespace

std::vector<int> Pdf417ErrorCorrection(const std::vector<int>& data, int level)
{
    const int k = 1 << (level + 1);
    const std::vector<int> coefficient = GeneratorCoefficients(k);
    std::vector<int> reg(k, 0);
    for (int codeword : data) {
        const int t = (codeword + reg[k - 1]) % Modulus;
        for (int j = k - 1; j >= 1; --j)
            reg[j] = (reg[j - 1] + Modulus - t * coefficient[j] % Modulus) % Modulus;
        reg[0] = (Modulus - t * coefficient[0] % Modulus) % Modulus;
    }
    std::vector<int> checks;
    for (int j = k - 1; j >= 0; --j)
        checks.push_back(reg[j] == 0 ? 0 : Modulus - reg[j]);
    return checks;
}
