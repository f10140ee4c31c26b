/*
 * Builds the rows of the property panels and binds their controls to the edited object through
 * plain pointers held by event handlers. Number boxes mark the user's own typing (TrackTyping) and
 * apply it on Enter or when they lose the focus. Before ResetPropertyArea destroys the controls,
 * ApplyPendingEdits replays that focus loss for each changed box, so a typed but unconfirmed value
 * reaches the object first. Step buttons and typed values write the object's fields directly and
 * then ask the host to repaint. Conversions are deferred with CallAfter because they destroy the
 * panel whose handler started them.
 */
#include "panels/PanelRows.h"

#include <map>
#include <new>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/fontdata.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/valtext.h>

#include "objects/CObject.h"
#include "panels/PanelHost.h"
#include "panels/logic/PanelNumbers.h"
#include "platform/FontFiles.h"
#include "platform/NumberText.h"
#include "platform/Prompts.h"

void TrackTyping(wxTextCtrl* box)
{
    // ChangeValue sends no wxEVT_TEXT, so only the user's changes, typed or pasted, mark the box.
    // Skip lets any other text handler run too.
    box->Bind(wxEVT_TEXT, [box](wxCommandEvent& event) {
        box->MarkDirty();
        event.Skip();
    });
}

void ApplyPendingEdits(wxWindow* area)
{
    // Depth first: boxes inside row panels are grandchildren of the area, so each child's own
    // children are searched before the child itself is checked.
    for (wxWindow* child : area->GetChildren()) {
        ApplyPendingEdits(child);
        auto* box = dynamic_cast<wxTextCtrl*>(child);
        // Read-only boxes (face names, paths) and boxes the user has not typed into are skipped,
        // so a box keeps what it shows.
        if (!box || !box->IsEditable() || !box->IsModified())
            continue;
        // What the box does when the focus leaves it: every box applies its text then.
        wxFocusEvent leave(wxEVT_KILL_FOCUS, box->GetId());
        leave.SetEventObject(box);
        // Runs the box's own kill-focus handler synchronously without moving the focus.
        // DiscardEdits then clears the mark even for a handler that leaves it set, so a later real
        // focus loss does not apply the same text twice.
        box->HandleWindowEvent(leave);
        box->DiscardEdits();
    }
}

void ResetPropertyArea(wxWindow* area)
{
    // Pending edits must go first: once the children are destroyed, their text and handlers are
    // gone.
    ApplyPendingEdits(area);
    area->DestroyChildren();
    // Destroying the windows leaves the row sizers behind. Clear(false) deletes those but not
    // windows, which are already gone, and keeps the area's own sizer for the next panel.
    if (wxSizer* sizer = area->GetSizer())
        sizer->Clear(false);
}

void AddTitle(wxWindow* area, const wxString& title, int width)
{
    // The title is at least `width` pixels wide (150 by default), or wider when its text needs
    // more.
    auto* text = AtLeastBestSize(new wxStaticText(area, wxID_ANY, title), wxSize(width, -1));
    area->GetSizer()->Add(text, 0, wxEXPAND | wxALL, 6);
}

wxPanel* AddRowPanel(wxWindow* area)
{
    auto* panel =
        new wxPanel(area, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    // The row's horizontal sizer belongs to the panel, so a row built into it can be hidden and
    // shown as one window.
    panel->SetSizer(new wxBoxSizer(wxHORIZONTAL));
    area->GetSizer()->Add(panel, 0, wxEXPAND | wxALL, 6);
    return panel;
}

wxBoxSizer* AddRowSizer(wxWindow* area)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    area->GetSizer()->Add(row, 0, wxEXPAND | wxALL, 6);
    return row;
}

void AddCaption(wxWindow* parent, wxSizer* row, const wxString& caption)
{
    row->Add(new wxStaticText(parent, wxID_ANY, caption), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
}

wxTextCtrl* MakeNumberBox(wxWindow* parent, const wxString& value, int width, long style)
{
    // The filter refuses each typed character missing from NumberCharacters. Pasted text is only
    // checked when the value is parsed.
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    validator.SetCharIncludes(NumberCharacters);
    // wxTE_PROCESS_ENTER is what makes Enter send the wxEVT_TEXT_ENTER that the number handlers
    // bind.
    wxTextCtrl* box = AtLeastBestSize(new wxTextCtrl(parent, wxID_ANY, value, wxDefaultPosition,
                                                     wxDefaultSize, style | wxTE_PROCESS_ENTER, validator),
                                      wxSize(width, -1));
    TrackTyping(box);
    return box;
}

StepButtons AddStepButtons(wxWindow* parent, wxSizer* row, bool minusFirst, int width)
{
    StepButtons buttons;
    // Exact fit: with the theme's padding a 25-pixel button would have no room left for its sign.
    buttons.plus = AtLeastBestSize(
        new wxButton(parent, wxID_ANY, wxT("+"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
        wxSize(width, -1));
    buttons.minus = AtLeastBestSize(
        new wxButton(parent, wxID_ANY, wxT("-"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
        wxSize(width, -1));
    // minusFirst only decides which sign stands on the left. The plus and minus fields still name
    // the same buttons, so the callers' bindings do not change.
    wxButton* first = minusFirst ? buttons.minus : buttons.plus;
    wxButton* second = minusFirst ? buttons.plus : buttons.minus;
    // The first button leaves 2 pixels before the second.
    row->Add(first, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 2);
    row->Add(second, 0, wxALIGN_CENTER_VERTICAL);
    return buttons;
}

void BindTypedNumber(wxTextCtrl* box, PanelHost* host, double low, double high, wxString (*format)(double),
                     std::function<double()> stored, std::function<void(double)> apply)
{
    // Starts from the stored value, which ParseClampedNumber replaces only for a number. For
    // example, with low 6 and high 72, "100" becomes 72. If the object already holds 72, nothing
    // is applied and the box shows 72 again. With "abc" the box goes back to the stored value.
    auto take = [box, host, low, high, format, stored, apply]() {
        // The mark is cleared first, even for a refused text, so a following focus loss shows the
        // stored value instead of parsing the same text again.
        box->DiscardEdits();
        double value = stored();
        // Comparing with stored() skips apply and repaint when the clamped number equals what the
        // object already holds.
        const bool changed = ParseClampedNumber(box->GetValue(), low, high, value) && value != stored();
        if (changed)
            apply(value);
        // The box is always rewritten with `format`: the applied value when something changed, the
        // stored one otherwise.
        box->ChangeValue(format(changed ? value : stored()));
        if (changed)
            host->RepaintFrame();
    };
    // Each handler holds its own copy of `take` and the values it captured.
    box->Bind(wxEVT_TEXT_ENTER, [take](wxCommandEvent&) { take(); });
    // A box the focus passes through without typing may show a value that is no longer the object's
    // (a change of unit, a drag): it shows the stored value again instead of writing its own back.
    box->Bind(wxEVT_KILL_FOCUS, [box, format, stored, take](wxFocusEvent& event) {
        if (box->IsModified())
            take();
        else
            box->ChangeValue(format(stored()));
        // Skip lets the toolkit finish its own focus handling.
        event.Skip();
    });
}

wxTextCtrl* AddAngleRow(wxWindow* area, PanelHost* host, CObject* object)
{
    wxBoxSizer* row = AddRowSizer(area);
    AddCaption(area, row, wxT("Angle:"));
    wxTextCtrl* box = MakeNumberBox(area, LengthText(object->GetAngle()), 60, wxTE_NOHIDESEL);
    row->Add(box, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    const StepButtons steps = AddStepButtons(area, row);
    // Unlike BindTypedNumber, nothing is clamped here: ParseAngle's verdict decides. A refused
    // entry leaves both the object's angle and the box's text as they were, and logs a warning.
    auto apply = [box, object, host] {
        // The mark is cleared first, so a refused text is not applied or warned about again when
        // the focus leaves.
        box->DiscardEdits();
        double angle = 0.0;
        const AngleEntry entry = ParseAngle(box->GetValue(), angle);
        if (entry != AngleEntry::Accepted) {
            wxLogWarning(AngleWarning(entry));
            return;
        }
        object->m_angle = angle;
        host->RepaintFrame();
    };
    box->Bind(wxEVT_TEXT_ENTER, [apply](wxCommandEvent&) { apply(); });
    // Like the other number boxes, the box applies a typed angle when the focus leaves it; one it
    // shows unchanged (an angle the step buttons took past 360) stays as it is, without a warning.
    box->Bind(wxEVT_KILL_FOCUS, [apply, box](wxFocusEvent& event) {
        if (box->IsModified())
            apply();
        event.Skip();
    });
    // The steps have no bound: 359.00 plus two presses shows 361.00, which typing would refuse.
    // ChangeValue does not mark the box, so the focus leaving keeps it.
    for (const auto& [button, degrees] :
         {std::make_pair(steps.plus, 1.0), std::make_pair(steps.minus, -1.0)}) {
        // A structured binding cannot be captured by a lambda before C++20, so the step is copied
        // into a plain variable first.
        const double step = degrees;
        button->Bind(wxEVT_BUTTON, [box, object, host, step](wxCommandEvent&) {
            object->m_angle += step;
            box->ChangeValue(LengthText(object->m_angle));
            host->RepaintFrame();
        });
    }
    return box;
}

bool ChooseFace(PanelHost* host, const wxString& currentFace, double pointSize, bool bold, bool italic,
                bool underline, wxString& face)
{
    // Read once: fonts installed while the program runs are not seen.
    static const std::map<wxString, wxString> installed = GetInstalledFontFiles();
    wxFontData preset;
    // wxFontInfo takes a whole point size, so 10.5 presets the dialog at 10. Only the face is
    // taken back from the dialog, so the object's size stays 10.5.
    wxFont initial(wxFontInfo(static_cast<int>(pointSize))
                       .Family(wxFONTFAMILY_DEFAULT)
                       .Style(italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL)
                       .Weight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL)
                       .Underlined(underline)
                       .FaceName(currentFace));
    preset.SetInitialFont(initial);
    wxString chosen;
    if (!host->ChooseFont(preset, chosen))
        return false;
    // A face counts as installed only when the map knows it and its file still exists, which
    // catches a file removed after the map was read.
    const auto found = installed.find(chosen);
    const bool installedFace = found != installed.end() && wxFileExists(found->second);
    // The chooser also offers the generic families, which fontconfig draws with a file of its choice.
    if (!installedFace && GenericFamilyFontFile(chosen).empty()) {
        ShowMessage(wxString::Format(wxT("Font file for '%s' not found!"), chosen), wxT("Error"),
                    wxOK | wxICON_ERROR, host->GetFrameWindow());
        return false;
    }
    // `face` is written only here, so the caller's string stays unchanged on every false return.
    face = chosen;
    return true;
}

void AddPointSizeControls(wxWindow* parent, wxSizer* row, PanelHost* host, double* size, bool minusFirst)
{
    wxTextCtrl* box = MakeNumberBox(parent, OneDecimalText(*size));
    row->Add(box, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    // StepPointSize moves the size by one point within the header's 6 to 72.
    const StepButtons steps = AddStepButtons(parent, row, minusFirst);
    for (const auto& [button, direction] : {std::make_pair(steps.plus, 1), std::make_pair(steps.minus, -1)}) {
        const int step = direction;
        // `size` points into the object, so the panel must be emptied before the object goes;
        // ReplaceObject does this first.
        button->Bind(wxEVT_BUTTON, [host, size, box, step](wxCommandEvent&) {
            *size = StepPointSize(*size, step);
            box->ChangeValue(OneDecimalText(*size));
            host->RepaintFrame();
        });
    }
    // Typed sizes are clamped to MinimumPointSize..MaximumPointSize.
    BindTypedNumber(
        box, host, MinimumPointSize, MaximumPointSize, OneDecimalText, [size] { return *size; },
        [size](double v) { *size = v; });
}

void AddFaceControls(wxWindow* parent, wxSizer* row, PanelHost* host, const wxString& buttonLabel,
                     FaceFields fields)
{
    // The box takes the width of the row, the button what it needs.
    auto* face = AtLeastBestSize(
        new wxTextCtrl(parent, wxID_ANY, *fields.face, wxDefaultPosition, wxDefaultSize, wxTE_READONLY),
        wxDefaultSize);
    // Proportion 1 stretches the face box along the row.
    row->Add(face, 1, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    auto* select = new wxButton(parent, wxID_ANY, buttonLabel);
    row->Add(select, 0, wxALIGN_CENTER_VERTICAL);
    select->Bind(wxEVT_BUTTON, [host, fields, face](wxCommandEvent&) {
        wxString chosen;
        // The object's current size and style are read at click time, not when the panel was
        // built, so later edits preset the dialog.
        if (!ChooseFace(host, *fields.face, *fields.size, *fields.bold, *fields.italic, *fields.underline,
                        chosen))
            return;
        *fields.face = chosen;
        // The box is read-only, so ChangeValue is the only way its text changes.
        face->ChangeValue(chosen);
        host->RepaintFrame();
    });
}

void AddConversionToggle(wxWindow* area, PanelHost* host, const wxString& caption,
                         void (PanelHost::*convert)())
{
    auto* toggle = new wxToggleButton(area, wxID_ANY, caption);
    area->GetSizer()->Add(toggle, 0, wxEXPAND | wxALL, 6);
    toggle->Bind(wxEVT_TOGGLEBUTTON, [host, area, toggle, convert](wxCommandEvent& event) {
        // Only the press that checks the toggle converts; unchecking it does nothing.
        if (!event.IsChecked())
            return;
        // Relabelled at once, because the toggle lives only until the deferred conversion runs.
        toggle->SetLabel(wxT("Change To TrueType Font"));
        // Runs after this handler returns, since the conversion destroys the area's controls, this
        // toggle among them. The deferred lambda captures only the host and the member pointer,
        // nothing of the panel.
        area->CallAfter([host, convert] {
            try {
                (host->*convert)();
            } catch (const std::bad_alloc&) {
                // The host throws before anything has changed, so logging the error leaves the
                // design and the panel as they were.
                wxLogError(wxT("Not enough memory to convert the object."));
            }
        });
    });
}
