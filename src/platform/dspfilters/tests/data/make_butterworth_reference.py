#!/usr/bin/python3
"""Reference frequency responses of Butterworth designs, computed once with
scipy.signal and committed beside this script as butterworth_reference.json.

Run: /usr/bin/python3 make_butterworth_reference.py > butterworth_reference.json
(needs python3-scipy; nothing at build or test time uses scipy)."""

import json

import numpy as np
from scipy import signal

FS = 1000.0
FREQUENCIES = [0.0, 5.0, 20.0, 50.0, 80.0, 95.0, 100.0, 105.0, 120.0, 140.0, 150.0, 160.0,
               180.0, 200.0, 220.0, 240.0, 250.0, 260.0, 300.0, 400.0, 480.0, 499.0]


def low_shelf_sos(order, fs, cutoff, gain_db):
    # Analog prototype at 1 rad/s: poles on a circle of radius 1/g, zeros on
    # one of radius g (g^(2 order) = linear gain at DC), unit gain at infinity.
    g = (10.0 ** (gain_db / 20.0)) ** (1.0 / (2 * order))
    angles = np.pi * (2 * np.arange(order) + 1) / (2.0 * order) + np.pi / 2
    unit = np.exp(1j * angles)
    poles = unit / g
    zeros = unit * g
    warped = 2.0 * fs * np.tan(np.pi * cutoff / fs)
    z, p, k = signal.bilinear_zpk(zeros * warped, poles * warped, 1.0, fs)
    sos = signal.zpk2sos(z, p, k)
    # Unit gain at Nyquist.
    _, h = signal.sosfreqz(sos, worN=[fs / 2], fs=fs)
    sos[0, :3] /= abs(h[0])
    return sos


def butter_sos(kind, order, fs, f1, f2):
    if kind in ("lowpass", "highpass"):
        return signal.butter(order, f1, btype=kind, fs=fs, output="sos")
    edges = [f1 - f2 / 2.0, f1 + f2 / 2.0]
    return signal.butter(order, edges, btype=kind, fs=fs, output="sos")


def response_db(sos, fs):
    _, h = signal.sosfreqz(sos, worN=FREQUENCIES, fs=fs)
    mag = np.abs(h)
    return [float(20.0 * np.log10(m)) if m > 1e-300 else -6000.0 for m in mag]


cases = []
for kind, f1, f2 in (("lowpass", 100.0, 0.0), ("highpass", 100.0, 0.0),
                     ("bandpass", 200.0, 100.0), ("bandstop", 200.0, 100.0)):
    for order in (1, 2, 7, 50):
        sos = butter_sos(kind, order, FS, f1, f2)
        cases.append({"type": kind, "order": order, "sampleRate": FS, "frequency": f1,
                      "parameter": f2, "gainDb": response_db(sos, FS)})
for order in (1, 2, 7, 50):
    sos = low_shelf_sos(order, FS, 100.0, 12.0)
    cases.append({"type": "lowshelf", "order": order, "sampleRate": FS, "frequency": 100.0,
                  "parameter": 12.0, "gainDb": response_db(sos, FS)})

print(json.dumps({"frequencies": FREQUENCIES, "cases": cases}, indent=1))
