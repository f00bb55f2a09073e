#pragma once
// Memory outside the leak checker's view that holds pointers to heap blocks: blocks on pages of
// their own (see AllocateZeroedBlock) are not part of its heap, so whatever only they point to
// would count as leaked. Such memory is shown to it while it lives. Only memory that holds
// pointers is worth showing: every region shown costs each leak check a read of the process's
// memory map. Both do nothing in builds without the leak checker.
#include <cstddef>

void ShowToLeakChecker(const void* data, size_t bytes);
// Before the memory is freed; with the same range as shown.
void HideFromLeakChecker(const void* data, size_t bytes);
