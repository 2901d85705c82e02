// libzpchj.so is assembled from the subsystem libraries, each linked in whole
// so that the dialogs register themselves with the automation class when the
// library is loaded. This file only gives the shared library target a source.
