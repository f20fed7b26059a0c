#pragma once
// Keeps the large buffers of the program (decoded images, the GL driver's textures and canvases, a
// few MB each) out of the C library's heap, so that freeing one gives its memory back to the system.
//
// glibc raises its mmap threshold each time a large mapped block is freed: after the first decoded
// atlas is dropped, later textures and canvases land in the heap, where a freed one leaves a hole
// that the next page cannot always reuse. A fixed threshold stops that. No-op outside glibc.
// Call once, first thing in main(), before any thread starts.
namespace zanzo_host {

void keepLargeBlocksMapped();

}  // namespace zanzo_host
