"""Identifiers of the United States, at python-stdnum's paths: ``rtn``."""
