#pragma once

class Collection_Form_Base;

// The record exchange of a collection form's "Import/Export" menu: import the
// records contacts mailed, e-mail the record on show, send a quotation for
// it. Each kind names the items its own way; they are found by name in the
// kind's menu table, enabled and connected here.
void Wire_Exchange_Menu(Collection_Form_Base &form);

// The three handlers, also for forms that reach them another way. Each
// stores the screen first and stops when the form refuses it, so nothing
// typed is lost and no half-stored record is mailed; each leaves G_Kind
// holding the form's kind code.
void Import_From_Contact(Collection_Form_Base &form);
void Mail_To_Contact(Collection_Form_Base &form);
void Send_Quote_To_Contact(Collection_Form_Base &form);
