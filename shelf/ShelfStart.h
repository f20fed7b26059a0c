#pragma once
// Wires the shelf into the application's start (app/ShelfStart.h): after launch the store-front
// codes the host reported go to the shelf (setCountryCode, setCurrencyCode) and its loading
// starts. The program calls installShelfStart() before the launch; calling it again changes
// nothing.
//
// Start scenes for the desktop program:
//   shelf        the shelf screen over an empty layer, pushed once the shelf data is loaded
//   shelf-badge  an empty sky-blue layer that carries the shelf badge, which slides in once
//                the data is loaded (as on the main menu)
void installShelfStart();
