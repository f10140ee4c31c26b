#pragma once

#include <cstdint>
#include <optional>
#include <sql.h>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class RunControl;

// What an Access file says of its own objects: the catalogue (MSysObjects) as the MDBTools driver reads
// it, and the table definitions in the file's pages, so that what the driver reads can be held against
// what the file keeps.

// One object of the catalogue.
struct AccessObject {
    wxString name;
    std::int32_t type = 0;  // 1: a table of the file; 5: a saved query; others: forms, reports, ...
    std::int32_t flags = 0; // 0x80000000: a system object
    std::int32_t id = 0;    // for a table, the page of its definition (the low 24 bits)
};

// Reads the catalogue through the driver; false when it cannot be read.
bool ReadAccessObjects(SQLHDBC dbc, std::vector<AccessObject>& objects);

// The names of the user's tables among the objects, in catalogue order: tables of the file that are no
// system objects, saved queries and Access's own hidden objects ("~sq_...") left out.
wxArrayString AccessUserTables(const std::vector<AccessObject>& objects);

// The table of the catalogue of that name (letter case ignored), a table of the file; null when none.
const AccessObject* FindAccessTable(const std::vector<AccessObject>& objects, const wxString& name);

// The number of records the table's definition keeps, read from the file open as `fileDescriptor` at
// the table's definition page; none when that page is no table definition.
std::optional<std::uint32_t> DefinedAccessRowCount(int fileDescriptor, const AccessObject& table);

// The table a query of the driver's SQL reads: the name after its FROM, in brackets, double quotes or
// bare; empty when the query names none.
wxString AccessQueryTable(const wxString& query);

// Counts the rows the driver reads of the table; false when it cannot read them or `control` stopped it.
bool CountAccessRows(SQLHDBC dbc, const wxString& table, std::uint64_t& rows, RunControl* control);
