// The installed kivdb::qt: a dialog made real needs only its header.
#include <kivdb/kivdb.h>
#include <qt/kivdb_qt.h>

int main() { return KivQtClassOf(101) ? 0 : 1; }
