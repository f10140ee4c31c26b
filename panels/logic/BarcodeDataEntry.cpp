/*
 * Produces the text the barcode panel's data-entry controls insert or store: the line for a chosen
 * Application Identifier, the magic keyboard's entity for each control key, the filtered add-on
 * digits, and the GS1-128 verifier's message. Apart from the key list, which is built once, these
 * functions keep no state.
 */
#include "panels/logic/BarcodeDataEntry.h"

#include "objects/CBarcode.h"
#include "objects/CUEB.h"
#include "objects/GS1Verifier.h"

wxString ApplicationIdentifierSample(int item)
{
    if (item < 1 || item >= ApplicationIdentifierItemCount)
        return wxString();
    // These items get a fixed line; every other item takes its identifier from its caption.
    switch (item) {
    case 5:
        return wxT("(11)240630\n");
    case 6:
        return wxT("(12)260630\n");
    case 7:
        return wxT("(13)260630\n");
    case 8:
        return wxT("(15)300630\n");
    case 9:
        return wxT("(17)280630\n");
    case 10:
        return wxT("(20)12\n");
    case 75:
        return wxT("(390)\n");
    case 76:
        return wxT("(391)\n");
    case 77:
        return wxT("(392)\n");
    case 78:
        return wxT("(393)\n");
    case 100:
        return wxT("(703)\n");
    case 114:
        return wxT("(90)\n");
    case 115:
        return wxT("(91)\n");
    case 116:
        return wxT("(92)\n");
    default:
        break;
    }
    // The identifier lies between the caption's first "(" and first ")". A caption beginning
    // "(00)" gives open 0 and close 3, so Mid(1, 2) yields "00" and the line "(00)\n".
    const wxString caption = ApplicationIdentifierCaptions[item];
    const int open = caption.Find(wxT('('));
    const int close = caption.Find(wxT(')'));
    return wxT("(") + caption.Mid(open + 1, close - open - 1) + wxT(")\n");
}

const std::vector<MagicKey>& MagicKeys()
{
    // The list is built on the first call and then kept. The first 32 keys are in code order, so
    // key n is control code n.
    static const std::vector<MagicKey> keys = [] {
        static const char* const controlNames[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                                   "BS",  "TAB", "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                                   "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                                   "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
        std::vector<MagicKey> made;
        for (int code = 0; code < 32; ++code)
            made.push_back({controlNames[code], wxString::Format(wxT("&#%d;"), code)});
        made.push_back({wxT("DEL"), wxT("&#127;")});
        made.push_back({wxT("FNC1"), wxT("&#247;")});
        return made;
    }();
    return keys;
}

wxString AddonDigitsOf(const wxString& text)
{
    wxString digits;
    // Non-digits are dropped and digits after the fifth are ignored, so "12a345678" gives "12345".
    for (wxUniChar c : text)
        if (c >= wxT('0') && c <= wxT('9') && digits.length() < 5)
            digits += c;
    return digits;
}

void ApplyAddon(CBarcode& barcode, const wxString& digits)
{
    // The filtered text equals the input only when the input is all digits and at most five
    // characters long.
    const bool onlyDigits = AddonDigitsOf(digits) == digits;
    if (onlyDigits && (digits.length() == 2 || digits.length() == 5)) {
        barcode.m_supplement = digits;
        // The pattern is computed from the barcode after the new digits have been stored in it.
        barcode.m_supplementPattern = CUEB::GetSupplementPattern(barcode);
    } else {
        barcode.m_supplement.clear();
        barcode.m_supplementPattern.clear();
    }
}

bool Gs1MessageFor(int symbology, const wxString& data, wxString& message)
{
    if (symbology != SYMBOLOGY_GS1_128)
        return false;
    wxString reduced;
    wxString verifierMessage;
    // The reduced text is discarded. A positive result shows the verifier's message; any other
    // result clears the line.
    message = VerifyGS1(data, reduced, verifierMessage) > 0 ? verifierMessage : wxString();
    return true;
}
