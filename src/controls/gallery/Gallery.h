#pragma once
// The gallery's content: the range condition panel in each of its styles and every other control
// of the client's look, filled with sample values, on one form.

class TForm;

// Fills the form. The sample dataset behind the data-aware edits is a child of the form.
void FillGallery(TForm& form);
