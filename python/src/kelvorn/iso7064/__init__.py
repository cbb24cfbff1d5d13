"""The ISO/IEC 7064 check character systems, shaped as python-stdnum's
``stdnum.iso7064`` package: ``mod_11_2``, ``mod_11_10``, ``mod_37_2``,
``mod_37_36`` and ``mod_97_10``, run by the library's ``iso7064-*`` rows."""
