#pragma once

#include <functional>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/string.h>
#include <wx/textctrl.h>

class CObject;
class PanelHost;
class wxButton;

// The building blocks every property panel is made of. The properties area is a window with a vertical
// box sizer; a panel is a title and rows added to that sizer, each row a horizontal sizer, in a row
// panel of its own when it may be hidden later.

// Gives the control `minimum` (a pixel size the layout was designed with; -1 for the toolkit's choice)
// as its minimum size, raised to its best size where that is larger: GTK pads its controls, and a control
// below its best size cuts its content. A box that stretches along its row gets its best size at
// creation as its minimum (wxDefaultSize): GTK estimates a taller one once it is shown. Returns the
// control.
template <class Control> Control* AtLeastBestSize(Control* control, const wxSize& minimum)
{
    wxSize size = minimum;
    size.IncTo(control->GetBestSize());
    control->SetMinSize(size);
    return control;
}

// The room between a group box's frame line and the controls inside it.
constexpr int GroupInset = 4;

// A read-only chooser whose items may be wider than the properties area: it takes the width of its row,
// at least what shows `shown` whole, instead of its longest item's. Its opened list shows every item
// whole. Returns the chooser.
template <class Chooser> Chooser* NarrowChooser(Chooser* chooser, const wxString& shown)
{
    chooser->SetInitialSize(wxSize(chooser->GetSizeFromTextSize(chooser->GetTextExtent(shown).x).x, -1));
    return chooser;
}

// Marks the box changed at every change of its text but the program's own ChangeValue, until the box
// applies it (DiscardEdits). GTK's own mark misses the first change after a ChangeValue that left the
// text as it was.
void TrackTyping(wxTextCtrl* box);
// Applies what the user typed into a box of the area and has not confirmed: each box applies its text
// when the focus leaves it, and what comes next (another panel, a click on the canvas, a command) may
// destroy the box or work on its object before the focus moves. A box marked changed is handed its focus
// loss; the others are left alone, so that a box showing a value the canvas has changed since (a drag)
// does not write its old value back.
void ApplyPendingEdits(wxWindow* area);
// Destroys every control of the properties area, after applying its pending edits, and empties its
// sizer.
void ResetPropertyArea(wxWindow* area);
// The panel's title, `width` pixels wide.
void AddTitle(wxWindow* area, const wxString& title, int width = 150);
// A row that may be shown and hidden: a panel in the area with a horizontal sizer, already added.
wxPanel* AddRowPanel(wxWindow* area);
// A plain row sizer, already added.
wxBoxSizer* AddRowSizer(wxWindow* area);
// Adds a caption to a row.
void AddCaption(wxWindow* parent, wxSizer* row, const wxString& caption);

// A numeric box that lets only C-locale number characters be typed (pasted text is checked when the
// value is read), its typing tracked (TrackTyping).
wxTextCtrl* MakeNumberBox(wxWindow* parent, const wxString& value, int width = 60, long style = 0);

// A number row's step buttons, 25 pixels wide unless given.
struct StepButtons {
    wxButton* plus;
    wxButton* minus;
};
// Adds "+" then "-" (or "-" then "+" when minusFirst) to the row.
StepButtons AddStepButtons(wxWindow* parent, wxSizer* row, bool minusFirst = false, int width = 25);

// A typed number applied on Enter and when the box loses the focus: read in the C locale, clamped to
// [low, high], handed to `apply`, and shown again with `format`; a text that is no number gives the
// stored value back to the box, and so does the focus leaving a box the user did not type into. `apply`
// returns nothing; the frame is repainted afterwards.
void BindTypedNumber(wxTextCtrl* box, PanelHost* host, double low, double high, wxString (*format)(double),
                     std::function<double()> stored, std::function<void(double)> apply);

// The angle row every panel shares: "Angle:", the box with the angle ("%.2f"), "+" and "-" one
// degree each. Enter, and the focus leaving a changed box, take a typed angle from -360 to 360 and log a
// warning for anything else.
wxTextCtrl* AddAngleRow(wxWindow* area, PanelHost* host, CObject* object);

// A point size's box ("%.1f") with its "+" and "-" one point each, kept within 6 to 72, typed values
// clamped likewise.
void AddPointSizeControls(wxWindow* parent, wxSizer* row, PanelHost* host, double* size, bool minusFirst);

// The fields of an object's face that the font chooser reads and writes.
struct FaceFields {
    wxString* face;
    const double* size;
    const bool* bold;
    const bool* italic;
    const bool* underline;
};
// A read-only box with the face name and the button that opens the font chooser.
void AddFaceControls(wxWindow* parent, wxSizer* row, PanelHost* host, const wxString& buttonLabel,
                     FaceFields fields);

// A toggle that converts the selected object with `convert` when pressed. The conversion destroys the
// panel, the toggle included, so it runs after the toggle's event.
void AddConversionToggle(wxWindow* area, PanelHost* host, const wxString& caption,
                         void (PanelHost::*convert)());

// The face of a panel's font chooser: the dialog preset from the object's settings; on OK the face
// is taken when fontconfig has its file or it is a generic family (Serif, Sans, Monospace and their
// aliases), otherwise the user is told and nothing changes. True when `face` was set.
bool ChooseFace(PanelHost* host, const wxString& currentFace, double pointSize, bool bold, bool italic,
                bool underline, wxString& face);
