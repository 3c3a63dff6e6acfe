#pragma once

class Collection_Form_Base;

// The record exchange items of "Import/Export": "Import from Contact",
// "e-mail to Contact" and "Send Quote to Contact", by the names the form's
// menu gives them (nullptr for an item the form lacks). Each stores the
// screen first and stops when the form refuses it. The import sorts the
// records on the kind's two keys and shows record 0; the quotation is
// composed in the editor, so it is there once the editor is registered.
void Wire_Record_Exchange(Collection_Form_Base *form, const char *import_item,
                          const char *mail_item, const char *quote_item);
