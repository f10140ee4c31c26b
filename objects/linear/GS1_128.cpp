#include "objects/linear/GS1_128.h"

#include <string>

#include "objects/GS1Verifier.h"
#include "objects/linear/Code128.h"
#include "objects/linear/Code128Entities.h"

int EncodeGS1_128(const wxString& data, wxString& result, wxString& text)
{
    // FNC1 is a data character here (it counts in the length checks); only an entity makes one.
    std::wstring filtered;
    std::wstring shown;
    for (wchar_t c : DecodeCode128Data(data)) {
        if ((c < 32 || c > 127) && c != EntityFnc1)
            continue;
        filtered += c;
        if (c != EntityFnc1)
            shown += c;
    }
    text = shown;

    wxString reduced;
    wxString message;
    const int code = VerifyGS1(filtered, reduced, message);
    if (code > 0) {
        result = message;
        return code;
    }
    // The symbol begins with FNC1, and every separator the verifier placed becomes one.
    wxString encoded(EntityFnc1);
    for (wxUniChar c : reduced)
        encoded += c == '(' ? wxUniChar(EntityFnc1) : c;
    result = EncodeCode128Auto(encoded);
    return 0;
}
