#pragma once

// The link's waits in milliseconds. Production uses these values; tests may shorten them.
struct LinkTimeouts {
    int firstReplyMs = 1000;   // first wait for a reply byte
    int laterReplyMs = 2000;   // each later wait of the same exchange
    int handshakeMs = 2000;    // mode handshake deadline
    int plsReadyMs = 3000;     // PLS ready wait after a write
    int plsReadyRetryMs = 2000;  // more PLS ready wait after Retry
    int pauseMs = 100;         // short pauses between PLS steps
    int programPrepareMs = 100;    // program download: after the preparation registers
    int checksumReplyMs = 1000;    // program download: the board's checksum of one record
    int programSettleMs = 2000;    // program download: after the board left program-load mode
};
