"""What every kelvorn DLL is as a file, whichever exports it has: it imports
nothing (no runtime, no memcpy or memset, no helper of any kind), has no
delay imports and no TLS directory, has an entry point and is marked as a
DLL. Shared by check_dll_image.py and check_ext_image.py."""
import pefile


def check(pe, expect):
    """Reports through expect(condition, message) what the image breaks."""
    directories = pe.OPTIONAL_HEADER.DATA_DIRECTORY
    imports = directories[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]]
    expect(not hasattr(pe, "DIRECTORY_ENTRY_IMPORT"),
           "imports " + ", ".join(f"{entry.dll.decode()}!{symbol.name.decode() if symbol.name else symbol.ordinal}"
                                  for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []) for symbol in entry.imports))
    # At most the all-zero descriptor that ends an empty import list.
    if imports.VirtualAddress:
        expect(pe.get_data(imports.VirtualAddress, min(imports.Size, 20)) == bytes(min(imports.Size, 20)),
               "the import directory is not empty")
    expect(directories[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"]].Size == 0, "delay imports")
    expect(directories[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_TLS"]].VirtualAddress == 0, "a TLS directory")
    expect(pe.OPTIONAL_HEADER.AddressOfEntryPoint != 0, "no entry point")
    expect(pe.FILE_HEADER.Characteristics & 0x2000, "the image is not marked as a DLL")
