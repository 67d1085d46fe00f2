// A window without SQL: its texts only look alike, and a comment may speak of a "SELECT ... FROM".
// "SELECT Cod FROM Tari" in a comment is not read either.
const char* caption = "Selectati tara din lista";
const char* button = "ORDONARE dupa cod";
const char* hint = "Alegeti FROM-ul si WHERE-ul in fereastra de cautare";
void Frm_Clean::load() { m_list->setRows(reference::countries(firm)); }
