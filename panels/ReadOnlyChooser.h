#pragma once

#include <wx/combobox.h>

// A read-only chooser (a combo box made with wxCB_READONLY, or a bitmap combo box) that takes the keys
// of a user who moves through its items. wxGTK 3.2 hands every key pressed in a read-only combo box to
// the input method of a text entry that such a box does not have, and GTK complains of each key; with
// no entry, the key goes to the box's own handling instead.
template <class Box> class ReadOnlyChooser : public Box
{
  public:
    using Box::Box;

#ifdef __WXGTK__
  protected:
    int GTKIMFilterKeypress(GdkEventKey* event) const override
    {
        return this->GetEntry() ? Box::GTKIMFilterKeypress(event) : wxWindow::GTKIMFilterKeypress(event);
    }
#endif
};
